#pragma once
// A native multi-line edit field: a TextField on its own peer kind, with a number
// of rows that shapes the height the peer asks for. Every notification of the
// field arrives as EventCommand with its id.

#include "framework/ui/TextField.h"

class TextView : public TextField {
public:
    TextView(int id, Component* parent);

    virtual int GetRows() { return m_rows; }
    virtual void SetRows(int rows) { m_rows = rows; }

private:
    int m_rows = 6;
};
