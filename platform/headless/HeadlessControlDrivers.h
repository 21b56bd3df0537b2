#pragma once
// The drivers of the headless native controls: one object per kind of control,
// which the control peer asks what a control of the kind starts with, hands every
// property code, and asks what to measure for the control's natural size. A
// driver keeps nothing of a control: it is handed the state the peer keeps in
// place of the native element, so one driver serves every control of its kind.
// The base answers as a control that knows only Realize and its text; each kind
// overrides what its control does otherwise, with the side effects the Windows
// control has. The Windows layer has the same drivers under the same names.

#include <algorithm>
#include <string>
#include <vector>

class Component;
class HeadlessControlPeer;
struct ControlMeasures;

// What the native element would keep, beside its text and items.
struct HeadlessControlState {
    bool realized = false;
    bool vertical = false;
    int selectedIndex = -1;
    int checkState = 0;  // 0, 1 checked, 2 mixed
    int minimum = 0;
    int maximum = 100;
    int pageSize = 10;
    int value = 0;
    int lineStep = 0;
    int pageStep = 0;
    bool isDefault = false;
    bool cancel = false;
    bool numeric = false;
    int inputKind = 0;
    int maxLength = -1;
    int selectionStart = 0;
    int selectionEnd = 0;
    bool redrawSuspended = false;
    int iconResource = 0;
    bool iconLoaded = false;
    int clicks = 0;

    // The native range never holds a position outside minimum .. maximum.
    void ClampValue() { value = std::max(minimum, std::min(value, std::max(minimum, maximum))); }
};

// What a driver acts on. The peer stands for the native element itself where a
// real control would act on its window: a click, a repaint. The owner is set.
struct HeadlessControl {
    HeadlessControlPeer& peer;
    Component* owner;
    int id;
    int kind;
    std::u16string& text;
    std::vector<std::u16string>& items;
    HeadlessControlState& state;
};

// What a kind's native element starts with.
struct HeadlessNativeClass {
    // Whether the element starts with the placeholder text, or empty.
    bool placeholderText;
    // The width and height it is made with.
    int side;
};

class HeadlessControlDriver {
public:
    explicit HeadlessControlDriver(const HeadlessNativeClass& native) : m_native(native) {}
    HeadlessControlDriver(const HeadlessControlDriver&) = delete;
    HeadlessControlDriver& operator=(const HeadlessControlDriver&) = delete;
    virtual ~HeadlessControlDriver() = default;

    // A property code: the text codes go to Text, every other to Property.
    bool Answer(const HeadlessControl& control, int code, void* argument) const;

    HeadlessNativeClass NativeClass() const { return m_native; }
    // What the kind puts into an element just made.
    virtual void Created(const HeadlessControl& control) const;
    // Get and set the control's text; every kind knows them.
    virtual bool Text(const HeadlessControl& control, int code, void* argument) const;
    // The kind's other codes; false for a code the kind does not know.
    virtual bool Property(const HeadlessControl& control, int code, void* argument) const;
    // False where the kind keeps the control disabled whatever it is told.
    virtual bool MayEnable(const HeadlessControl& control) const;
    // Whether the kind's text marks an access key, which it draws without the mark.
    virtual bool ShowsAccessKey() const;
    // What the natural size needs to know of the control beyond the fixed
    // headless metrics: the base measures its text; a kind adds its own.
    virtual void Measure(const HeadlessControl& control, ControlMeasures& measures) const;

private:
    HeadlessNativeClass m_native;
};

// The driver of a PeerKind; a kind with none knows only Realize and its text.
const HeadlessControlDriver& HeadlessControlDriverFor(int kind);
