#pragma once
// SceneLoader: reads scene, level and prefab files (JSON) into objects.
//
// A file is read whole before anything of it goes live: objects are made
// staged, field values set, references resolved; only a load without any
// fault is committed (objects wake). On a fault one error line names the
// file, the JSON location and the fault, every staged object is freed, and
// the world is left as it was.
//
// Object entry keys: name, tag, layer, active, position, rotation (Euler
// degrees), scale, components, children; {"prefab": FILE, ...overrides};
// {"include": FILE} splices FILE's "objects" in place. A scene's
// "persistent": [PREFAB, ...] names the objects that live across scene loads
// which the scene relies on (the sound controller, for one); a prefab whose
// root name no surviving object carries is made first, before the scene's own
// objects, so a scene started directly has them as well as one reached from
// the first scene. Paths of files are
// relative to the assets folder. A reference is an object path from the scene
// root, or "./child/path" from the object holding the component. An include
// or prefab path stays inside the assets folder (no absolute path, no "..");
// numbers must fit their field (no wrapping, no infinity), and nesting is
// limited, so no file can overflow the stack.
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/engine/Reflection.h"

namespace cd {

class World;

struct StagedSceneResult {
    std::string sceneName;
    std::vector<GameObject*> roots;
};

class SceneLoader {
  public:
    explicit SceneLoader(World& world) : world_(world) {}

    // Stages a scene by name ("GamePlay" = assets/scenes/GamePlay.json) or by a
    // path ending in ".json". Returns nothing (and logs the fault) on failure.
    std::optional<StagedSceneResult> StageScene(std::string_view nameOrPath);
    // Stages and commits the objects of a scene text (for tests and tools).
    std::optional<StagedSceneResult> StageText(const std::string& text, const std::string& file);
    // Loads a prefab or object file into the live world as a new root object.
    GameObject* Instantiate(std::string_view file);

    // The error line of the last failure.
    const std::string& lastError() const { return error_; }

  private:
    bool ReadFile(const std::string& path, Json& out, const std::string& shownName);
    std::string ResolvePath(std::string_view file) const;
    bool LoadObjects(const Json& arr, const std::string& file, const std::string& pointer,
                     GameObject* parent, std::vector<GameObject*>& made, int depth);
    bool LoadObject(const Json& j, const std::string& file, const std::string& pointer,
                    GameObject* parent, std::vector<GameObject*>& made, int depth);
    bool LoadComponent(const Json& j, GameObject* g, const std::string& file,
                       const std::string& pointer);
    bool ParseText(const std::string& text, Json& out, const std::string& shownName);
    // Marks `name` open for the entries below it; fails when it is open already.
    bool OpenFile(const std::string& name, const std::string& file, const std::string& pointer,
                  const char* what);
    bool CheckComponentList(const Json& entry, const std::string& file, const std::string& pointer);
    bool LoadDocument(const Json& doc, const std::string& file, std::string& sceneName);
    bool Fail(const std::string& file, const std::string& pointer, const std::string& fault);
    bool Resolve(const std::vector<GameObject*>& roots);
    bool LoadMissingPersistent(const Json& list, const std::string& file);
    GameObject* FindPath(std::string_view path, GameObject* self) const;
    // `assetFile` is the assets-relative name of the file `doc` came from, if
    // any, so that a file which includes itself is caught.
    std::optional<StagedSceneResult> Finish(const Json& doc, const std::string& file,
                                            std::string sceneName, const std::string& assetFile);

    World& world_;
    LoadContext ctx_;
    struct Pending {
        std::string file, pointer;
        size_t fixup;
    };
    std::vector<Pending> fixupWhere_;
    std::vector<GameObject*> roots_;
    std::vector<std::string> openFiles_;
    int objectCount_ = 0;  // the scene, then each include and prefab being read
    std::string error_;
    // Prefab files parsed during this loader's load, by path (a loader is
    // made for one load, so they go with it).
    std::unordered_map<std::string, Json> prefabs_;
};

}  // namespace cd
