/*
 * Turns a JSON scene, a JSON text or a prefab file into staged game objects, so that a load either
 * succeeds as a whole or has its objects discarded. The three entry points end in Finish, which
 * resets the per-load state, walks the document and, on a fault, hands the staged roots back to
 * the world to drop. Plain, include and prefab entries share one recursion that counts depth and
 * objects and keeps a stack of the files open above it. References between objects are collected
 * while fields load and resolved last, when their targets exist.
 */
#include "platform/engine/SceneLoader.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/engine/FastJson.h"
#include "platform/engine/World.h"
#include "platform/services/DevLog.h"

namespace cd {
namespace {
// Object levels of one load, counting children, includes and prefabs; past
// it a file is refused (a prefab that holds itself ends here at the latest).
constexpr int kMaxObjectDepth = 64;
// Entries of one load (includes and prefabs count each time they are used):
// a few prefabs that each hold two of the next cannot fill the memory.
constexpr int kMaxObjects = 100000;
// JSON nesting of one file: every step of the load recurses over at most
// this many levels.
constexpr int kMaxJsonDepth = 256;

// The byte (1-based) where `text` nests deeper than `limit` arrays and
// objects, or 0 when it does not. Brackets inside texts do not count.
size_t TooDeepAt(const std::string& text, int limit) {
    // Runs before parsing, as one loop without recursion, so the depth of the text cannot exhaust
    // the stack here. With a limit of 2, the text "[[[" returns 3: the third bracket raises depth
    // to 3 at index 2.
    int depth = 0;
    bool inText = false, escaped = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inText) {
            // The character after a backslash is skipped whatever it is, so an escaped quote does
            // not end the text and the second of two backslashes does not escape the quote behind
            // it.
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inText = false;
        } else if (c == '"') {
            inText = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) return i + 1;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return 0;
}

// The document builder of the JSON library, with its faults reported as a
// byte offset and a text instead of thrown (a number that overflows a double
// is such a fault too).
class DomBuilder : public nlohmann::detail::json_sax_dom_parser<Json> {
  public:
    explicit DomBuilder(Json& out) : json_sax_dom_parser(out, /*allow_exceptions=*/false) {}
    // The library's parser is a template over the handler type, so this overload is the one it
    // calls although nothing here is virtual. The base call marks the builder as errored and
    // returns false, which stops the parse. Library id 406 is the number overflow fault.
    template <class Exception>
    bool parse_error(std::size_t position, const std::string& token, const Exception& ex) {
        byte = position;
        fault = ex.id == 406 ? "number out of range ('" + token + "')" : "not valid JSON";
        return json_sax_dom_parser::parse_error(position, token, ex);
    }
    size_t byte = 0;
    std::string fault;
};

// Empty when `file` names a file inside the assets folder; else the fault.
std::string AssetPathFault(const std::string& file) {
    // The check is purely on the path's text and compares whole parts: "a..b/c.json" passes, while
    // "a/../b.json" is refused even though it would end up inside the folder. An empty result
    // means the path is accepted.
    const std::filesystem::path p(file);
    if (file.empty()) return "expected a file path";
    if (p.is_absolute()) return "a file path is relative to the assets folder, got '" + file + "'";
    for (const auto& part : p)
        if (part == "..") return "a file path may not leave the assets folder, got '" + file + "'";
    return "";
}

bool EndsWith(std::string_view s, std::string_view suffix) {
    // The length test has to come first: for a shorter s the unsigned subtraction would wrap
    // around and substr would throw.
    return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

std::string Escape(const std::string& key) {
    // JSON pointer escaping of a key.
    std::string out;
    // Going through the key once, character by character, keeps the '~' of a new "~1" from being
    // escaped again. The key "a/b~c" becomes "a~1b~0c".
    for (char c : key) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}
}  // namespace

std::string SceneLoader::ResolvePath(std::string_view file) const {
    std::string f(file);
    // An absolute path is taken as it stands. Include and prefab entries have refused such names
    // before they get here, so for them the result is under the assets folder's prefix.
    if (!f.empty() && f[0] == '/') return f;
    return world_.assetsDir() + "/" + f;
}

// Returns false in every case so that callers can report and leave in one statement. error_ keeps
// only the latest fault, and an empty pointer, which means the whole document, is shown as "/".
bool SceneLoader::Fail(const std::string& file, const std::string& pointer,
                       const std::string& fault) {
    error_ = file + ": " + (pointer.empty() ? "/" : pointer) + ": " + fault;
    DevLog::Error(error_);
    return false;
}

// Takes two names: path is what gets opened, shownName is what fault lines print. The error_code
// overload makes a failing file query return false instead of throwing, and a folder is refused
// along with a missing file.
bool SceneLoader::ReadFile(const std::string& path, Json& out, const std::string& shownName) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return Fail(shownName, "", "cannot open the file");
    // Binary mode keeps the bytes as they are on disk, so the byte offsets in fault lines match
    // the file.
    std::ifstream in(path, std::ios::binary);
    if (!in) return Fail(shownName, "", "cannot open the file");
    std::stringstream ss;
    ss << in.rdbuf();
    return ParseText(ss.str(), out, shownName);
}

bool SceneLoader::ParseText(const std::string& text, Json& out, const std::string& shownName) {
    // The depth limit has to be checked ahead of both readers and of the later recursive steps,
    // which rely on it.
    if (const size_t at = TooDeepAt(text, kMaxJsonDepth))
        return Fail(shownName, "byte " + std::to_string(at),
                    "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
    // The game's own files take the quick reader; whatever it declines the
    // library parses (and places the fault of).
    if (FastParseJson(text, out)) return true;
    // The library builds into a value of its own, which replaces out only after a clean parse.
    Json doc;
    DomBuilder builder(doc);
    if (!Json::sax_parse(text, &builder) || builder.is_errored())
        return Fail(shownName, "byte " + std::to_string(builder.byte),
                    builder.fault.empty() ? "not valid JSON" : builder.fault);
    out = std::move(doc);
    return true;
}

// Looks up a reference path. "." is self, "./Wheel" searches below self, and "/Car/Wheel" means
// the same as "Car/Wheel": a root named Car, then the rest of the path below it. Returns null when
// nothing matches or when a relative path comes without a self.
GameObject* SceneLoader::FindPath(std::string_view path, GameObject* self) const {
    if (path.substr(0, 2) == "./") return self ? self->Find(path.substr(2)) : nullptr;
    if (path == ".") return self;
    if (!path.empty() && path.front() == '/') path.remove_prefix(1);
    const size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    auto search = [&](const std::vector<GameObject*>& roots) -> GameObject* {
        for (auto* r : roots) {
            if (r->name != first) continue;
            if (slash == std::string_view::npos) return r;
            // A root with the right name but without the rest of the path does not end the search.
            // With two roots named Car of which only the second has a Wheel, "Car/Wheel" finds the
            // second.
            if (GameObject* g = r->Find(path.substr(slash + 1))) return g;
        }
        return nullptr;
    };
    // Roots of the current load win over persistent objects of the same name.
    if (GameObject* g = search(roots_)) return g;
    // Objects that survive scene loads can be referenced as well.
    std::vector<GameObject*> persistent;
    for (auto* r : world_.roots())
        if (r->persistent()) persistent.push_back(r);
    return search(persistent);
}

// Stops at the first fault and leaves the objects made so far in place; Finish discards them
// through their roots. The depth is passed on unchanged, so a caller that goes one level down adds
// the one itself.
bool SceneLoader::LoadObjects(const Json& arr, const std::string& file, const std::string& pointer,
                              GameObject* parent, std::vector<GameObject*>& made, int depth) {
    if (!arr.is_array()) return Fail(file, pointer, "expected an array of objects");
    for (size_t i = 0; i < arr.size(); ++i)
        if (!LoadObject(arr[i], file, pointer + "/" + std::to_string(i), parent, made, depth))
            return false;
    return true;
}

// Pushes the file on the stack of files being read, and the caller must pop it once its contents
// are done. On a fault nothing is pushed. Only files still open count, so two sibling entries may
// use the same prefab.
bool SceneLoader::OpenFile(const std::string& name, const std::string& file,
                           const std::string& pointer, const char* what) {
    // Normalising makes "a/./b.json" and "a/b.json" the same key; otherwise a loop spelled in two
    // ways would go unnoticed here.
    const std::string key = std::filesystem::path(name).lexically_normal().string();
    for (size_t i = 0; i < openFiles_.size(); ++i) {
        if (openFiles_[i] != key) continue;
        std::string chain;
        // The chain starts at the earlier use of the file. With a, b and c open and b asked for
        // again, it reads "b -> c -> b" and leaves out a.
        for (size_t k = i; k < openFiles_.size(); ++k)
            chain += openFiles_[k] + " -> ";
        return Fail(file, pointer,
                    std::string(what) + " '" + name + "' contains itself (" + chain + key + ")");
    }
    openFiles_.push_back(key);
    return true;
}

// Loads one entry with everything below it. An include is replaced by the objects of its file
// under the same parent; a plain or prefab entry makes one object, then sets its keys, its
// components and its children in that order. After a false return the object may be half filled,
// so the whole load has to be discarded.
bool SceneLoader::LoadObject(const Json& jin, const std::string& file, const std::string& pointer,
                             GameObject* parent, std::vector<GameObject*>& made, int depth) {
    if (!jin.is_object()) return Fail(file, pointer, "expected an object entry");
    // The count is raised before the test, so entry 100000 still loads and the next one is
    // refused.
    if (++objectCount_ > kMaxObjects)
        return Fail(file, pointer,
                    "more than " + std::to_string(kMaxObjects) + " objects in one load");
    if (depth > kMaxObjectDepth)
        return Fail(file, pointer,
                    "objects nested deeper than " + std::to_string(kMaxObjectDepth) +
                        " levels (children, includes and prefabs count)");

    if (jin.contains("include")) {
        // Other keys beside "include" are refused because there is no single object they could
        // apply to.
        if (jin.size() != 1 || !jin["include"].is_string())
            return Fail(file, pointer, "an include entry holds only \"include\": FILE");
        const std::string inc = jin["include"].get<std::string>();
        if (const std::string fault = AssetPathFault(inc); !fault.empty())
            return Fail(file, pointer + "/include", fault);
        Json doc;
        if (!ReadFile(ResolvePath(inc), doc, inc)) return false;
        if (!doc.is_object() || !doc.contains("objects"))
            return Fail(inc, "", "an included file holds \"objects\": [...]");
        if (!OpenFile(inc, file, pointer + "/include", "include")) return false;
        const bool ok = LoadObjects(doc["objects"], inc, "/objects", parent, made, depth + 1);
        // Popped before the result is looked at, so the stack is balanced after a failed include
        // too.
        openFiles_.pop_back();
        return ok;
    }

    // A plain entry is read where it stands; a prefab entry is its prefab's
    // object with the entry's keys merged over it.
    const Json* entry = &jin;
    Json merged;
    std::string srcFile = file, srcPointer = pointer;
    // A prefab's own children load with the prefab open (so that one which
    // holds itself is caught); the entry's added children load without.
    bool prefabOpen = false;
    const Json* prefabChildren = nullptr;
    Json addedChildren;
    if (jin.contains("prefab")) {
        if (!jin["prefab"].is_string()) return Fail(file, pointer + "/prefab", "expected a file");
        const std::string pf = jin["prefab"].get<std::string>();
        if (const std::string fault = AssetPathFault(pf); !fault.empty())
            return Fail(file, pointer + "/prefab", fault);
        // Each prefab file is parsed once a load, however many objects use it.
        const std::string path = ResolvePath(pf);
        auto cached = prefabs_.find(path);
        if (cached == prefabs_.end()) {
            Json parsed;
            if (!ReadFile(path, parsed, pf)) return false;
            cached = prefabs_.emplace(path, std::move(parsed)).first;
        }
        const Json& doc = cached->second;
        const Json* root = &doc;
        // Two shapes of prefab file are accepted: a bare object entry, or a document whose
        // "objects" array holds exactly one.
        if (doc.is_object() && doc.contains("objects")) {
            if (!doc["objects"].is_array() || doc["objects"].size() != 1)
                return Fail(pf, "/objects", "a prefab holds exactly one root object");
            root = &doc["objects"][0];
        }
        if (!root->is_object()) return Fail(pf, "", "a prefab is one object entry");
        if (root->contains("prefab") || root->contains("include"))
            return Fail(pf, "", "a prefab's root is an object entry, not a prefab or include");
        // Both lists must be checked before the merge below, which reads "component" as a text
        // from each item without testing it again.
        if (!CheckComponentList(*root, pf, "") || !CheckComponentList(jin, file, pointer))
            return false;
        if (root->contains("children") && !(*root)["children"].is_array())
            return Fail(pf, "/children", "expected an array of objects");
        // The prefab's own children are read from the cached file in place;
        // only the root's other keys are copied to take the entry's.
        Json base = Json::object();
        for (auto& [k, v] : root->items())
            if (k != "children") base[k] = v;
        // Points into the cached document instead of copying it. Nested prefabs add to prefabs_
        // while this pointer is in use, so that container must keep its values in place when it
        // grows.
        if (root->contains("children")) prefabChildren = &(*root)["children"];
        // The entry's keys override the prefab's; components merge by type,
        // children add to the prefab's.
        for (auto& [k, v] : jin.items()) {
            if (k == "prefab") continue;
            if (k == "components" && base.contains("components")) {
                // Fields are replaced one by one and the others stay. A prefab component with mass
                // 1 and drag 2, met by an entry of the same type with mass 5, ends with mass 5 and
                // drag 2. Field values that are arrays or objects are replaced whole, and only the
                // first prefab component of the type is changed.
                for (auto& comp : v) {
                    const std::string type = comp["component"].get<std::string>();
                    bool merged = false;
                    for (auto& bc : base["components"])
                        if (bc["component"].get<std::string>() == type) {
                            for (auto& [fk, fv] : comp.items())
                                bc[fk] = fv;
                            merged = true;
                            break;
                        }
                    if (!merged) base["components"].push_back(comp);
                }
            } else if (k == "children") {
                if (!v.is_array())
                    return Fail(file, pointer + "/children", "expected an array of objects");
                addedChildren = v;
            } else {
                base[k] = v;
            }
        }
        if (!OpenFile(pf, file, pointer + "/prefab", "prefab")) return false;
        prefabOpen = true;
        merged = std::move(base);
        entry = &merged;
        // After the merge a key may stem from the prefab or from the entry, so fault lines name
        // both the prefab and the place that uses it.
        srcFile = pf + " (prefab at " + file + ": " + pointer + ")";
        srcPointer = "";
    }
    const Json& j = *entry;
    // Closes the prefab on every way out of this entry.
    struct Close {
        std::vector<std::string>* files;
        bool open;
        ~Close() {
            if (open) files->pop_back();
        }
    } close{&openFiles_, prefabOpen};

    std::string name = "GameObject";
    if (j.contains("name")) {
        if (!j["name"].is_string()) return Fail(srcFile, srcPointer + "/name", "expected a text");
        name = j["name"].get<std::string>();
    }
    GameObject* g = world_.CreateStaged(name, parent);
    // A root is recorded as soon as it exists, before any of its keys can fail, because Finish can
    // discard only what it finds in roots_. A child needs no record, since it hangs under its
    // parent.
    if (!parent) made.push_back(g);

    for (auto& [k, v] : j.items()) {
        if (k == "name" || k == "components" || k == "children") continue;
        // The key's place, for a fault line only.
        auto at = [&] { return srcPointer + "/" + Escape(k); };
        std::string err;
        if (k == "tag") {
            if (!v.is_string()) return Fail(srcFile, at(), "expected a text");
            g->tag = v.get<std::string>();
        } else if (k == "layer") {
            int layer = -1;
            if (!reflect::JsonInteger(v, layer) || layer < 0 || layer > 31)
                return Fail(srcFile, at(), "expected a layer number 0..31");
            g->layer = layer;
        } else if (k == "active") {
            if (!v.is_boolean()) return Fail(srcFile, at(), "expected true or false");
            g->SetActive(v.get<bool>());
        } else if (k == "position" || k == "scale") {
            Vector3 p;
            if (!reflect::LoadFloats(v, &p[0], 3, 3, err)) return Fail(srcFile, at(), err);
            if (k == "position")
                g->transform().SetLocalPosition(p);
            else
                g->transform().SetLocalScale(p);
        } else if (k == "rotation") {
            // The file gives pitch, yaw and roll in degrees: [0, 90, 0] turns an object that faces
            // +z to face +x.
            Vector3 e;
            if (!reflect::LoadFloats(v, &e[0], 3, 3, err)) return Fail(srcFile, at(), err);
            g->transform().SetLocalRotation(math::Euler(e));
        } else {
            // Refusing unknown keys turns a misspelt one into a fault with its place instead of a
            // silently ignored setting.
            return Fail(srcFile, at(), "unknown key '" + k + "' of an object entry");
        }
    }
    if (j.contains("components")) {
        const Json& comps = j["components"];
        if (!comps.is_array())
            return Fail(srcFile, srcPointer + "/components", "expected an array");
        for (size_t i = 0; i < comps.size(); ++i)
            if (!LoadComponent(comps[i], g, srcFile,
                               srcPointer + "/components/" + std::to_string(i)))
                return false;
    }
    // Stays empty: objects with a parent are not added to the list, which LoadObjects needs only
    // as an argument.
    std::vector<GameObject*> unused;
    if (prefabChildren &&
        !LoadObjects(*prefabChildren, srcFile, srcPointer + "/children", g, unused, depth + 1))
        return false;
    if (!prefabOpen && j.contains("children") &&
        !LoadObjects(j["children"], srcFile, srcPointer + "/children", g, unused, depth + 1))
        return false;
    // Closed before the added children load, so an entry using a prefab may add a child that uses
    // the same one. Clearing the flag keeps the guard from popping a second time, which would
    // remove the name of an enclosing file.
    if (prefabOpen) {
        openFiles_.pop_back();
        close.open = false;
    }
    // These children come from the entry itself, so their faults are placed in the entry's own
    // file. They load after the prefab's children.
    if (!addedChildren.is_null() &&
        !LoadObjects(addedChildren, file, pointer + "/children", g, unused, depth + 1))
        return false;
    return true;
}

// Checks only the shape of the list, and a missing list passes. Whether the types and fields exist
// is left to LoadComponent.
bool SceneLoader::CheckComponentList(const Json& entry, const std::string& file,
                                     const std::string& pointer) {
    if (!entry.contains("components")) return true;
    const Json& comps = entry["components"];
    if (!comps.is_array()) return Fail(file, pointer + "/components", "expected an array");
    for (size_t i = 0; i < comps.size(); ++i)
        if (!comps[i].is_object() || !comps[i].contains("component") ||
            !comps[i]["component"].is_string())
            return Fail(file, pointer + "/components/" + std::to_string(i),
                        "a component entry names its type in \"component\"");
    return true;
}

bool SceneLoader::LoadComponent(const Json& j, GameObject* g, const std::string& file,
                                const std::string& pointer) {
    if (!j.is_object() || !j.contains("component") || !j["component"].is_string())
        return Fail(file, pointer, "a component entry names its type in \"component\"");
    const std::string type = j["component"].get<std::string>();
    const TypeInfo* t = TypeRegistry::Get().Find(type);
    if (!t || !t->IsComponent())
        return Fail(file, pointer + "/component", "unknown component '" + type + "'");
    std::unique_ptr<Component> c = t->create();
    if (!c) return Fail(file, pointer + "/component", "component '" + type + "' cannot be made");
    Component* raw = g->AddComponent(std::move(c));
    // The field loaders take an untyped address, so the pointer has to go through the type's own
    // cast first; a plain Component pointer need not have the same address as the full object.
    void* obj = t->cast(raw);
    for (auto& [k, v] : j.items()) {
        if (k == "component") continue;
        const FieldInfo* f = t->FindField(k);
        const std::string at = pointer + "/" + Escape(k);
        if (!f) return Fail(file, at, "unknown field '" + k + "' of " + type);
        ctx_.file = file;
        ctx_.pointer = at;
        ctx_.self = g;
        // A field may queue references to objects that are not loaded yet. Comparing the count
        // before and after tells which are its own: from 4 to 6 means fixups 4 and 5 belong to
        // this key, and their place is kept for a fault found later.
        const size_t before = ctx_.fixups.size();
        std::string err;
        if (!f->load(obj, v, ctx_, err))
            return Fail(file, ctx_.pointer, "field '" + k + "' of " + type + ": " + err);
        for (size_t i = before; i < ctx_.fixups.size(); ++i)
            fixupWhere_.push_back({file, at, i});
    }
    return true;
}

bool SceneLoader::Resolve(const std::vector<GameObject*>&) {
    // Runs the queued references in the order they were read and stops at the first that fails,
    // reporting the field that asked for it.
    for (const Pending& p : fixupWhere_) {
        std::string err;
        if (!ctx_.fixups[p.fixup](err)) return Fail(p.file, p.pointer, err);
    }
    return true;
}

// Loads the listed prefabs that have no live persistent root of the same name in the world, so
// returning to a scene does not make a second copy of an object that survived.
bool SceneLoader::LoadMissingPersistent(const Json& list, const std::string& file) {
    if (!list.is_array()) return Fail(file, "/persistent", "expected an array of prefab files");
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string at = "/persistent/" + std::to_string(i);
        if (!list[i].is_string()) return Fail(file, at, "expected a prefab file");
        const std::string pf = list[i].get<std::string>();
        Json doc;
        if (!ReadFile(ResolvePath(pf), doc, pf)) return false;
        // Takes the same two shapes of file as a prefab entry does. Other shapes are not reported
        // here; LoadObject refuses them if the prefab gets loaded.
        const Json& root = doc.is_object() && doc.contains("objects") &&
                                   doc["objects"].is_array() && doc["objects"].size() == 1
                               ? doc["objects"][0]
                               : doc;
        // The fallback must stay the same as the default name in LoadObject, or an unnamed prefab
        // would never match its living object.
        const std::string name =
            root.is_object() && root.contains("name") && root["name"].is_string()
                ? root["name"].get<std::string>()
                : "GameObject";
        bool alive = false;
        for (auto* r : world_.roots())
            if (r->persistent() && r->name == name && !r->destroyed()) alive = true;
        if (alive) continue;
        // Wrapping the file in a prefab entry sends it through the same path checks and merge as
        // any other prefab.
        Json entry = Json::object();
        entry["prefab"] = pf;
        if (!LoadObject(entry, file, at, nullptr, roots_, 1)) return false;
    }
    return true;
}

// Every load starts here with fresh references, roots, open files and count; leftovers would tie
// faults and lookups to an earlier load. Returns the staged roots without committing them, or
// nothing after a fault.
std::optional<StagedSceneResult> SceneLoader::Finish(const Json& doc, const std::string& file,
                                                     std::string sceneName,
                                                     const std::string& assetFile) {
    ctx_ = LoadContext{};
    ctx_.resolve = [this](std::string_view path, GameObject* self) { return FindPath(path, self); };
    fixupWhere_.clear();
    roots_.clear();
    openFiles_.clear();
    if (!assetFile.empty())
        openFiles_.push_back(std::filesystem::path(assetFile).lexically_normal().string());
    objectCount_ = 0;
    bool ok = true;
    try {
        ok = LoadDocument(doc, file, sceneName);
    } catch (const std::exception& e) {
        // Every check above should have refused the file first; whatever
        // slipped through still refuses it whole instead of ending the game.
        ok = Fail(file, "", std::string("cannot be read: ") + e.what());
    }
    if (!ok) {
        world_.DiscardStaged(roots_);
        roots_.clear();
        return std::nullopt;
    }
    return StagedSceneResult{std::move(sceneName), roots_};
}

// Reads the top-level keys, then the objects, then the references. sceneName comes in as the
// default and is replaced when the document has a "scene" text.
bool SceneLoader::LoadDocument(const Json& doc, const std::string& file, std::string& sceneName) {
    bool ok = true;
    if (!doc.is_object()) {
        ok = Fail(file, "", "a scene file is an object with \"objects\": [...]");
    } else {
        for (auto& [k, v] : doc.items()) {
            if (k == "scene") {
                if (!v.is_string()) {
                    ok = Fail(file, "/scene", "expected a text");
                    break;
                }
                sceneName = v.get<std::string>();
            } else if (k == "persistent") {
                ok = LoadMissingPersistent(v, file);
                if (!ok) break;
            } else if (k != "objects") {
                ok = Fail(file, "/" + Escape(k), "unknown key '" + k + "' of a scene file");
                break;
            }
        }
        if (ok) {
            const Json empty = Json::array();
            // Objects load after the loop wherever their key stands, so missing persistent objects
            // come first in roots_. A document without "objects" is a valid empty scene.
            ok = LoadObjects(doc.contains("objects") ? doc["objects"] : empty, file, "/objects",
                             nullptr, roots_, 0);
        }
    }
    // Has to be the last step: a field may refer to an object that stands later in the file.
    if (ok) ok = Resolve(roots_);
    return ok;
}

std::optional<StagedSceneResult> SceneLoader::StageScene(std::string_view nameOrPath) {
    std::string path, shown, scene;
    if (EndsWith(nameOrPath, ".json")) {
        path = std::string(nameOrPath);
        // A relative path is tried against the working directory first and under the assets folder
        // only if that does not open.
        if (!path.empty() && path[0] != '/' && !std::ifstream(path)) path = ResolvePath(nameOrPath);
        shown = std::string(nameOrPath);
        const size_t slash = shown.find_last_of('/');
        scene = shown.substr(slash == std::string::npos ? 0 : slash + 1);
        // Cuts off the five characters of ".json", which EndsWith has ensured are there:
        // "scenes/garage.json" becomes "garage.json", then "garage".
        scene = scene.substr(0, scene.size() - 5);
    } else {
        scene = std::string(nameOrPath);
        shown = "scenes/" + scene + ".json";
        path = ResolvePath(shown);
        if (!std::ifstream(path)) {
            error_ = "Scene '" + scene + "' couldn't be loaded: no such scene";
            DevLog::Error(error_);
            return std::nullopt;
        }
    }
    Json doc;
    if (!ReadFile(path, doc, shown)) return std::nullopt;
    return Finish(doc, shown, scene, shown);
}

std::optional<StagedSceneResult> SceneLoader::StageText(const std::string& text,
                                                        const std::string& file) {
    Json doc;
    if (!ParseText(text, doc, file)) return std::nullopt;
    // The label serves as the default scene name too. No file is marked open, since the text does
    // not come from one.
    return Finish(doc, file, file, "");
}

// Loads one prefab through a made-up document with a single entry and commits it to the world at
// once. Returns null after a fault, with the reason in error_.
GameObject* SceneLoader::Instantiate(std::string_view file) {
    Json entry = Json::object();
    entry["prefab"] = std::string(file);
    Json doc = Json::object();
    doc["objects"] = Json::array({entry});
    // The last argument must stay empty: naming the prefab there would mark it open already, and
    // its own entry would then be refused as containing itself.
    auto staged = Finish(doc, std::string(file), world_.sceneName(), "");
    if (!staged || staged->roots.empty()) return nullptr;
    world_.CommitStaged(staged->roots);
    return staged->roots.front();
}

}  // namespace cd
