#pragma once
// The size of the primary screen, which decides the compact layout and centres the windows.
// Widget tests give the windows a screen of a size of their own.

#include <QSize>

class TScreen {
  public:
    virtual ~TScreen() = default;
    virtual QSize Size() const = 0;
    // The part of it that windows may take (without the desktop's panels).
    virtual QSize Available() const = 0;
};

// The primary screen itself.
TScreen& RealScreen();

// A screen of given sizes; the part windows may take is the whole screen while available is
// empty.
class TScreenOfSize : public TScreen {
  public:
    explicit TScreenOfSize(QSize size, QSize available = QSize()) { Set(size, available); }
    void Set(QSize size, QSize available = QSize()) {
        FSize = size;
        FAvailable = available.isEmpty() ? size : available;
    }
    QSize Size() const override { return FSize; }
    QSize Available() const override { return FAvailable; }

  private:
    QSize FSize;
    QSize FAvailable;
};
