/*
 * Supplies the two popup back ends and the process-wide slot that holds the one in use. Callers
 * reach the slot through NativePopupPlugin::Current() and ask the plug-in for a popup, which
 * either stores the message in a list or draws an alert. Switching the back end destroys the
 * former plug-in along with its message list or canvas reference.
 */
#include "adkit/NativePopup.h"

#include "adkit/DesktopAdWidgets.h"
#include "platform/engine/World.h"

namespace cd {
namespace {

class RecordingPopup : public NativePopup {
  public:
    // Points into the plug-in's list, so the popup may be used only while the plug-in that made it
    // exists.
    explicit RecordingPopup(std::vector<std::string>& messages) : messages_(&messages) {}
    void showAlertBox(const std::string& message) override { messages_->push_back(message); }

  private:
    std::vector<std::string>* messages_;
};

class RecordingPlugin : public NativePopupPlugin {
  public:
    std::shared_ptr<NativePopup> Create() override {
        return std::make_shared<RecordingPopup>(messages);
    }
    std::vector<std::string> messages;
};

// The desktop stand-in for the system dialog: an alert box drawn over
// everything, on a persistent canvas of its own ("NativeAlerts").
class DesktopPopup : public NativePopup {
  public:
    // Popups of one plug-in share its root reference, so a later alert starts from the same canvas
    // reference as the one before.
    explicit DesktopPopup(Ref<GameObject>& root) : root_(&root) {}
    void showAlertBox(const std::string& message) override {
        if (GameObject* root = TestAdWidgets::Root(*root_, "NativeAlerts", 1100))
            TestAdWidgets::Alert(root, message);
    }

  private:
    Ref<GameObject>* root_;
};

class DesktopPlugin : public NativePopupPlugin {
  public:
    std::shared_ptr<NativePopup> Create() override { return std::make_shared<DesktopPopup>(root); }
    Ref<GameObject> root;
};

// Filled on first use, so recording is in force until UseDesktop is called.
std::unique_ptr<NativePopupPlugin>& Current() {
    static std::unique_ptr<NativePopupPlugin> plugin = std::make_unique<RecordingPlugin>();
    return plugin;
}

}  // namespace

NativePopupPlugin& NativePopupPlugin::Current() {
    // The cd:: qualifier is needed: a plain Current() here would name this member and recurse
    // without end.
    return *cd::Current();
}

void NativePopupPlugin::UseRecording() {
    cd::Current() = std::make_unique<RecordingPlugin>();
}

void NativePopupPlugin::UseDesktop() {
    cd::Current() = std::make_unique<DesktopPlugin>();
}

// The cast gives null for the desktop plug-in. The returned pointer is good until the next
// UseRecording or UseDesktop, which replaces the plug-in that owns the list; UseRecording also
// starts with an empty one.
std::vector<std::string>* NativePopupPlugin::RecordedMessages() {
    auto* r = dynamic_cast<RecordingPlugin*>(cd::Current().get());
    return r ? &r->messages : nullptr;
}

}  // namespace cd
