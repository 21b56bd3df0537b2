#pragma once
// The four small value structures the framework measures and places everything
// with, in whole pixels. Plain structures copied by value: a Rect covers x to
// x + width - 1 and y to y + height - 1, so a width or height of 0 or less covers
// nothing. -1 in a Size means unbounded or not set; its user says which.

struct Size {
    Size() = default;
    Size(int w, int h) : width(w), height(h) {}

    int width = 0;
    int height = 0;
};

struct Point {
    Point() = default;
    Point(int px, int py) : x(px), y(py) {}

    // Copies both values into the target when it is not null; answers the target.
    Point* CopyTo(Point* target) const
    {
        if (target) {
            target->x = x;
            target->y = y;
        }
        return target;
    }

    int x = 0;
    int y = 0;
};

struct Rect {
    Rect() = default;
    Rect(int rx, int ry, int w, int h) : x(rx), y(ry), width(w), height(h) {}

    void Set(int rx, int ry, int w, int h)
    {
        x = rx;
        y = ry;
        width = w;
        height = h;
    }
    void Assign(const Rect& other) { Set(other.x, other.y, other.width, other.height); }

    // Copies width and height into the target when it is not null; answers the target.
    Size* GetSize(Size* target) const
    {
        if (target) {
            target->width = width;
            target->height = height;
        }
        return target;
    }

    // Left and top edges inside, right and bottom edges outside. Computed in 64 bits
    // so a rectangle reaching the end of the int range does not wrap.
    bool Contains(const Point& point) const
    {
        return point.x >= x && point.y >= y && static_cast<long long>(point.x) < static_cast<long long>(x) + width &&
               static_cast<long long>(point.y) < static_cast<long long>(y) + height;
    }

    bool IsEmpty() const { return width <= 0 || height <= 0; }

    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

struct Insets {
    Insets() = default;
    Insets(int t, int l, int b, int r) : top(t), left(l), bottom(b), right(r) {}

    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
};
