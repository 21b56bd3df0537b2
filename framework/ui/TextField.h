#pragma once
// A native single-line edit field. Every change of its text arrives as
// EventCommand with its id. The input kind is kept for the program; only the
// numeric flag of SetNumeric changes what the native field accepts.

#include "foundation/String.h"
#include "framework/ui/Component.h"

enum TextInputKind : int {
    kInputText = 0,
    kInputNumeric = 1,
};

class TextField : public Component {
public:
    TextField(int id, Component* parent);

    virtual int GetColumns() { return m_columns; }
    virtual void SetColumns(int columns) { m_columns = columns; }
    virtual bool IsNumeric() { return m_inputKind == kInputNumeric; }
    virtual void SetNumeric(bool numeric);
    virtual int GetInputKind() { return m_inputKind; }
    virtual void SetInputKind(int kind);
    // -1 for no limit.
    virtual int GetMaxLength() { return m_maxLength; }
    virtual void SetMaxLength(int length);
    virtual void GetText(String& text);
    virtual void SetText(const String& text);
    // Either output may be null.
    virtual void GetSelection(int* start, int* end);
    // An end of -1 reaches the end of the text.
    virtual void SetSelection(int start, int end);

protected:
    // For subclasses that bring a peer of their own kind; realizes it.
    TextField(int id, PlatformPeer* peer, Component* parent);

private:
    int m_columns = 20;
    int m_inputKind = kInputText;
    int m_maxLength = -1;
};
