#pragma once
// Probe: a component that writes every callback it receives to a shared log,
// as "name:Callback", so tests can assert the order of a frame.
#include <string>
#include <vector>

#include "platform/engine/Reflection.h"
#include "platform/engine/World.h"
#include "platform/services/DevLog.h"

namespace cd::test {

inline std::vector<std::string>& Calls() {
    static std::vector<std::string> c;
    return c;
}

class Probe : public Component {
  public:
    std::string label = "p";
    int counter = 0;
    float speed = 0;
    Ref<GameObject> other;
    std::vector<int> numbers;

    void Note(const char* what) { Calls().push_back(label + ":" + what); }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnGUI() override { Note("OnGUI"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void Bump() { ++counter; }
    void Add(int n) { counter += n; }

    static void Register() {
        RegisterEngineTypes();
        TypeRegistry::Get()
            .Component<Probe>("Probe")
            .Field("label", &Probe::label)
            .Field("counter", &Probe::counter)
            .Field("speed", &Probe::speed)
            .Field("other", &Probe::other)
            .Field("numbers", &Probe::numbers)
            .Method("Bump", &Probe::Bump)
            .Method("Add", &Probe::Add);
    }
};

// Keeps only the entries of the log that match one of the given callbacks.
inline std::vector<std::string> Only(std::initializer_list<const char*> names) {
    std::vector<std::string> out;
    for (auto& c : Calls())
        for (auto* n : names)
            if (c.size() > std::string(n).size() &&
                c.compare(c.size() - std::string(n).size(), std::string::npos, n) == 0 &&
                c[c.size() - std::string(n).size() - 1] == ':')
                out.push_back(c);
    return out;
}

}  // namespace cd::test
