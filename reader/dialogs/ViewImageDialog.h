#pragma once
// The modal View Image dialog: one picture of a book in a scrollable pane with
// zoom in and zoom out in five steps from a quarter to four times its size, the
// zoom shown as a percentage. The mouse wheel zooms too: a notch up zooms out.
// From the keyboard, OK has the focus: + and - (the keypad's too) zoom and the
// arrow keys scroll. It opens large enough for the picture at its own size, never
// smaller than 400 x 500 and never larger than the work area.

#include "framework/EventHandler.h"
#include "framework/ui/FrameworkDialog.h"
#include "reader/ReaderEvents.h"
#include "reader/RouteDialogEvent.h"

class Image;
class KeyEvent;
class Label;
class TransparentPanel;
class ZoomImagePanel;

class ViewImageDialog : public FrameworkDialog, public DialogCommandTarget, private EventHandler {
public:
    // The dialog posts its result to its result target as the event of its id.
    static constexpr int kCommandId = EventViewImageResult;
    static constexpr int kButtonPanelId = 393;
    static constexpr int kPanelId = 394;
    static constexpr int kZoomInId = 395;
    static constexpr int kZoomOutId = 396;
    static constexpr int kZoomLabelId = 397;
    static constexpr int kMaxZoomStep = 4;
    static constexpr int kWidth = 400;
    static constexpr int kHeight = 500;
    // The arrow keys move the picture by this many pixels.
    static constexpr int kScrollStep = 40;

    // The image (may be null) is retained by the pane; the owner is borrowed.
    ViewImageDialog(int id, Image* image, Window* owner);
    ~ViewImageDialog() override;

    void GetPreferredSize(Size& size) override;
    // Shown, it is moved wholly onto the work area: centred over a small owner, a
    // large dialog would reach past the screen's edge.
    void SetVisible(bool visible) override;

    bool OnCommand(CommandEvent& command) override;
    bool OnUpdateCommand(CommandEvent& command) override;

    ZoomImagePanel& Pane() const { return *m_pane; }
    Label& ZoomLabel() const { return *m_label; }

private:
    bool Handle(EventType type, Event* payload, CommandTarget& continuation) override;
    void UpdateZoomLabel();
    bool OnKey(const KeyEvent& key);

    ZoomImagePanel* m_pane = nullptr;  // children, owned as such
    TransparentPanel* m_buttons = nullptr;
    Label* m_label = nullptr;
};
