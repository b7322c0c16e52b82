#include "platform/engine/SceneLoader.h"

#include <fstream>
#include <sstream>

#include "platform/engine/World.h"
#include "platform/services/DevLog.h"

namespace cd {
namespace {
constexpr int kMaxIncludeDepth = 16;

bool EndsWith(std::string_view s, std::string_view suffix) {
    return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

std::string Escape(const std::string& key) {
    // JSON pointer escaping of a key.
    std::string out;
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
    if (!f.empty() && f[0] == '/') return f;
    return world_.assetsDir() + "/" + f;
}

bool SceneLoader::Fail(const std::string& file, const std::string& pointer,
                       const std::string& fault) {
    error_ = file + ": " + (pointer.empty() ? "/" : pointer) + ": " + fault;
    DevLog::Error(error_);
    return false;
}

bool SceneLoader::ReadFile(const std::string& path, Json& out, const std::string& shownName) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return Fail(shownName, "", "cannot open the file");
    std::stringstream ss;
    ss << in.rdbuf();
    try {
        out = Json::parse(ss.str());
    } catch (const nlohmann::json::parse_error& e) {
        return Fail(shownName, "byte " + std::to_string(e.byte), "not valid JSON");
    }
    return true;
}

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
            if (GameObject* g = r->Find(path.substr(slash + 1))) return g;
        }
        return nullptr;
    };
    if (GameObject* g = search(roots_)) return g;
    // Objects that survive scene loads can be referenced as well.
    std::vector<GameObject*> persistent;
    for (auto* r : world_.roots())
        if (r->persistent()) persistent.push_back(r);
    return search(persistent);
}

bool SceneLoader::LoadObjects(const Json& arr, const std::string& file, const std::string& pointer,
                              GameObject* parent, std::vector<GameObject*>& made, int depth) {
    if (!arr.is_array()) return Fail(file, pointer, "expected an array of objects");
    for (size_t i = 0; i < arr.size(); ++i)
        if (!LoadObject(arr[i], file, pointer + "/" + std::to_string(i), parent, made, depth))
            return false;
    return true;
}

bool SceneLoader::LoadObject(const Json& jin, const std::string& file, const std::string& pointer,
                             GameObject* parent, std::vector<GameObject*>& made, int depth) {
    if (!jin.is_object()) return Fail(file, pointer, "expected an object entry");
    if (depth > kMaxIncludeDepth) return Fail(file, pointer, "includes nested too deep");

    if (jin.contains("include")) {
        if (jin.size() != 1 || !jin["include"].is_string())
            return Fail(file, pointer, "an include entry holds only \"include\": FILE");
        const std::string inc = jin["include"].get<std::string>();
        Json doc;
        if (!ReadFile(ResolvePath(inc), doc, inc)) return false;
        if (!doc.is_object() || !doc.contains("objects"))
            return Fail(inc, "", "an included file holds \"objects\": [...]");
        return LoadObjects(doc["objects"], inc, "/objects", parent, made, depth + 1);
    }

    // A plain entry is read where it stands; a prefab entry is its prefab's
    // object with the entry's keys merged over it.
    const Json* entry = &jin;
    Json merged;
    std::string srcFile = file, srcPointer = pointer;
    if (jin.contains("prefab")) {
        if (!jin["prefab"].is_string()) return Fail(file, pointer + "/prefab", "expected a file");
        const std::string pf = jin["prefab"].get<std::string>();
        // Each prefab file is parsed once a load, however many objects use it.
        const std::string path = ResolvePath(pf);
        auto cached = prefabs_.find(path);
        if (cached == prefabs_.end()) {
            Json parsed;
            if (!ReadFile(path, parsed, pf)) return false;
            cached = prefabs_.emplace(path, std::move(parsed)).first;
        }
        const Json& doc = cached->second;
        Json base = doc;
        if (doc.is_object() && doc.contains("objects")) {
            if (!doc["objects"].is_array() || doc["objects"].size() != 1)
                return Fail(pf, "/objects", "a prefab holds exactly one root object");
            base = doc["objects"][0];
        }
        if (!base.is_object()) return Fail(pf, "", "a prefab is one object entry");
        // The entry's keys override the prefab's; components merge by type,
        // children add to the prefab's.
        for (auto& [k, v] : jin.items()) {
            if (k == "prefab") continue;
            if (k == "components" && base.contains("components") && v.is_array()) {
                for (auto& comp : v) {
                    bool merged = false;
                    for (auto& bc : base["components"])
                        if (bc.is_object() && comp.is_object() &&
                            bc.value("component", "") == comp.value("component", "")) {
                            for (auto& [fk, fv] : comp.items())
                                bc[fk] = fv;
                            merged = true;
                            break;
                        }
                    if (!merged) base["components"].push_back(comp);
                }
            } else if (k == "children" && base.contains("children") && v.is_array()) {
                for (auto& c : v)
                    base["children"].push_back(c);
            } else {
                base[k] = v;
            }
        }
        merged = std::move(base);
        entry = &merged;
        srcFile = pf + " (prefab at " + file + ": " + pointer + ")";
        srcPointer = "";
    }
    const Json& j = *entry;

    std::string name = "GameObject";
    if (j.contains("name")) {
        if (!j["name"].is_string()) return Fail(srcFile, srcPointer + "/name", "expected a text");
        name = j["name"].get<std::string>();
    }
    GameObject* g = world_.CreateStaged(name, parent);
    if (!parent) made.push_back(g);

    for (auto& [k, v] : j.items()) {
        const std::string at = srcPointer + "/" + Escape(k);
        std::string err;
        LoadContext tmp;
        if (k == "name" || k == "components" || k == "children") continue;
        if (k == "tag") {
            if (!v.is_string()) return Fail(srcFile, at, "expected a text");
            g->tag = v.get<std::string>();
        } else if (k == "layer") {
            if (!v.is_number_integer() || v.get<int>() < 0 || v.get<int>() > 31)
                return Fail(srcFile, at, "expected a layer number 0..31");
            g->layer = v.get<int>();
        } else if (k == "active") {
            if (!v.is_boolean()) return Fail(srcFile, at, "expected true or false");
            g->SetActive(v.get<bool>());
        } else if (k == "position" || k == "scale") {
            Vector3 p;
            if (!reflect::LoadFloats(v, &p[0], 3, 3, err)) return Fail(srcFile, at, err);
            if (k == "position")
                g->transform().SetLocalPosition(p);
            else
                g->transform().SetLocalScale(p);
        } else if (k == "rotation") {
            Vector3 e;
            if (!reflect::LoadFloats(v, &e[0], 3, 3, err)) return Fail(srcFile, at, err);
            g->transform().SetLocalRotation(math::Euler(e));
        } else {
            return Fail(srcFile, at, "unknown key '" + k + "' of an object entry");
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
    if (j.contains("children")) {
        std::vector<GameObject*> unused;
        if (!LoadObjects(j["children"], srcFile, srcPointer + "/children", g, unused, depth))
            return false;
    }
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
    void* obj = t->cast(raw);
    for (auto& [k, v] : j.items()) {
        if (k == "component") continue;
        const FieldInfo* f = t->FindField(k);
        const std::string at = pointer + "/" + Escape(k);
        if (!f) return Fail(file, at, "unknown field '" + k + "' of " + type);
        ctx_.file = file;
        ctx_.pointer = at;
        ctx_.self = g;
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
    for (const Pending& p : fixupWhere_) {
        std::string err;
        if (!ctx_.fixups[p.fixup](err)) return Fail(p.file, p.pointer, err);
    }
    return true;
}

bool SceneLoader::LoadMissingPersistent(const Json& list, const std::string& file) {
    if (!list.is_array()) return Fail(file, "/persistent", "expected an array of prefab files");
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string at = "/persistent/" + std::to_string(i);
        if (!list[i].is_string()) return Fail(file, at, "expected a prefab file");
        const std::string pf = list[i].get<std::string>();
        Json doc;
        if (!ReadFile(ResolvePath(pf), doc, pf)) return false;
        const Json& root = doc.is_object() && doc.contains("objects") &&
                                   doc["objects"].is_array() && doc["objects"].size() == 1
                               ? doc["objects"][0]
                               : doc;
        const std::string name =
            root.is_object() && root.contains("name") && root["name"].is_string()
                ? root["name"].get<std::string>()
                : "GameObject";
        bool alive = false;
        for (auto* r : world_.roots())
            if (r->persistent() && r->name == name && !r->destroyed()) alive = true;
        if (alive) continue;
        Json entry = Json::object();
        entry["prefab"] = pf;
        if (!LoadObject(entry, file, at, nullptr, roots_, 1)) return false;
    }
    return true;
}

std::optional<StagedSceneResult> SceneLoader::Finish(const Json& doc, const std::string& file,
                                                     std::string sceneName) {
    ctx_ = LoadContext{};
    ctx_.resolve = [this](std::string_view path, GameObject* self) { return FindPath(path, self); };
    fixupWhere_.clear();
    roots_.clear();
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
            ok = LoadObjects(doc.contains("objects") ? doc["objects"] : empty, file, "/objects",
                             nullptr, roots_, 0);
        }
    }
    if (ok) ok = Resolve(roots_);
    if (!ok) {
        world_.DiscardStaged(roots_);
        roots_.clear();
        return std::nullopt;
    }
    return StagedSceneResult{std::move(sceneName), roots_};
}

std::optional<StagedSceneResult> SceneLoader::StageScene(std::string_view nameOrPath) {
    std::string path, shown, scene;
    if (EndsWith(nameOrPath, ".json")) {
        path = std::string(nameOrPath);
        if (!path.empty() && path[0] != '/' && !std::ifstream(path)) path = ResolvePath(nameOrPath);
        shown = std::string(nameOrPath);
        const size_t slash = shown.find_last_of('/');
        scene = shown.substr(slash == std::string::npos ? 0 : slash + 1);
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
    return Finish(doc, shown, scene);
}

std::optional<StagedSceneResult> SceneLoader::StageText(const std::string& text,
                                                        const std::string& file) {
    Json doc;
    try {
        doc = Json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        Fail(file, "byte " + std::to_string(e.byte), "not valid JSON");
        return std::nullopt;
    }
    return Finish(doc, file, file);
}

GameObject* SceneLoader::Instantiate(std::string_view file) {
    Json entry = Json::object();
    entry["prefab"] = std::string(file);
    Json doc = Json::object();
    doc["objects"] = Json::array({entry});
    auto staged = Finish(doc, std::string(file), world_.sceneName());
    if (!staged || staged->roots.empty()) return nullptr;
    world_.CommitStaged(staged->roots);
    return staged->roots.front();
}

}  // namespace cd
