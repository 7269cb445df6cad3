// A form: a window built from its designed controls, whose behaviour sits in
// event handlers named after the control and the event. The form runtime
// creates, shows and unloads it and delivers its events.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "forms/control.h"
#include "platform/types.h"

namespace kestrune {

class Runtime;

enum class StartPosition { CenterScreen, CenterOwner };

// Why a form is being unloaded, as Form_QueryUnload is told.
enum UnloadMode : int {
    kUnloadFromControlMenu = 0,  // the user or another program closed the window
    kUnloadFromCode = 1,
    kUnloadFromSessionEnd = 2,
    kUnloadFromTaskManager = 3,
};

inline constexpr int kWindowStateNormal = 0;
inline constexpr int kWindowStateMinimized = 1;

// One entry of a form's design list (forms/control_designs.h) made into the
// form's member for that control, bound by the name it is listed under.
#define KESTRUNE_CONTROL_MEMBER(name, ...) Control& name{C(#name)};

struct FormDesign {
    std::string name;
    int clientWidth = 0;   // twips
    int clientHeight = 0;  // twips
    bool showInTaskbar = false;
    bool hasIcon = false;
    StartPosition startPosition = StartPosition::CenterScreen;
    std::string popupMenuName;            // the invisible top-level menu, if any
    std::vector<ControlDesign> controls;  // menu items included, in menu order
    // Where a face that keeps its notices in the window while a trap holds
    // the input shows them, in twips; empty on a form that takes none.
    struct Area {
        int left = 0, top = 0, width = 0, height = 0;
    } noticeLine;
};

class Form {
public:
    Form(Runtime& runtime, FormDesign design);
    virtual ~Form() = default;
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    const FormDesign& Design() const { return design_; }
    const std::string& Name() const { return design_.name; }
    Runtime& Rt() const { return *runtime_; }

    Control& C(const std::string& name);
    const std::vector<std::unique_ptr<Control>>& Controls() const { return controls_; }

    // Properties.
    WindowHandle hWnd() const { return handle_; }
    IconHandle Icon() const;
    int WindowState() const;
    void SetWindowState(int state);
    float Top() const;
    void SetTop(float twips);
    float Left() const;
    void SetLeft(float twips);
    // Both at once, in screen twips.
    void Move(float leftTwips, float topTwips);

    // Methods.
    void Show();
    void ShowModal(Form& owner);
    void Hide();
    void Refresh();
    void PopupMenu(const std::string& menuName, const std::string& defaultItem);
    void SetFocusTo(Control& control);

    // Events; each form overrides the ones it handles.
    virtual void Form_Load() {}
    virtual void Form_Activate() {}
    virtual void Form_Resize() {}
    virtual void Form_QueryUnload(int& cancel, int unloadMode) { (void)cancel, (void)unloadMode; }
    virtual void Form_Unload(int& cancel) { (void)cancel; }
    // The form's notification-area icon was used (Desktop::ShowTrayIcon).
    virtual void Form_TrayIconClick(TrayClick click) { (void)click; }
    // A hotkey the form's window registered was pressed (Desktop::RegisterHotKey).
    virtual void Form_HotKey(int id) { (void)id; }
    // Click of a button, check box, option button or menu item; tick of a timer.
    void RaiseClick(Control& control);
    void RaiseTimer(Control& timer);

    // Lifecycle, kept by the runtime.
    bool Loaded() const { return loaded_; }
    // From the start of its query-unload until it is gone (or the unload was cancelled).
    bool Unloading() const { return unloading_; }
    bool Visible() const { return visible_; }
    Form* ModalOwner() const { return modalOwner_; }
    void MarkLoaded(WindowHandle handle) { loaded_ = true, handle_ = handle; }
    void MarkUnloaded() { loaded_ = false, visible_ = false, modalOwner_ = nullptr; }
    void MarkVisible(bool visible) { visible_ = visible; }
    void MarkModalOwner(Form* owner) { modalOwner_ = owner; }
    void MarkUnloading(bool unloading) { unloading_ = unloading; }

    // Called by its controls.
    void ControlChanged(Control& control, ControlProperty property);
    void ClearOtherOptions(Control& selected);

protected:
    // The handler for one of this form's own controls (its members).
    void OnClick(const Control& control, std::function<void()> handler);
    void OnTimer(const Control& timer, std::function<void()> handler);

private:
    Runtime* runtime_;
    FormDesign design_;
    std::vector<std::unique_ptr<Control>> controls_;
    std::map<std::string, std::function<void()>> clickHandlers_;
    std::map<std::string, std::function<void()>> timerHandlers_;
    WindowHandle handle_ = 0;
    bool loaded_ = false;
    bool visible_ = false;
    bool unloading_ = false;
    Form* modalOwner_ = nullptr;
};

}  // namespace kestrune
