#pragma once
// A native static text. Its columns and line mode only shape the size the peer
// asks for: -1 columns is as wide as the text, otherwise the width of that many
// characters, and a multi-line label with columns is three lines high.

#include "foundation/String.h"
#include "framework/ui/Component.h"

class Label : public Component {
public:
    Label(int id, const String& text, Component* parent);

    void GetText(String& text);
    void SetText(const String& text);
    int GetColumns() const { return m_columns; }
    void SetColumns(int columns) { m_columns = columns; }
    bool IsSingleLine() const { return m_singleLine; }
    void SetSingleLine(bool singleLine) { m_singleLine = singleLine; }

private:
    int m_columns = -1;
    bool m_singleLine = true;
};
