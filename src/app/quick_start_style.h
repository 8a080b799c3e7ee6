#pragma once

#include <QProxyStyle>

// The application's own style (whichever the platform or the user chose),
// drawing exactly as that style does, with the pictures it reads on the way
// to the first frame read without loading every image plug-in:
// - the menu bar's overflow arrow is read only when it is first drawn.
//   Every menu bar asks for that arrow when it is made, and it shows only
//   on a menu bar too narrow for its menus.
// - Fusion's group box frame, a PNG read with the first group box painted,
//   is read by the built-in PNG reader alone.
// A picture read from a file by name asks every image plug-in on the system
// whether it reads that format before the built-in reader is tried, which
// loads them all with their libraries, some milliseconds in the path of the
// first frame.
class QuickStartStyle : public QProxyStyle {
public:
  using QProxyStyle::QProxyStyle;
  QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
                     const QWidget* widget = nullptr) const override;
  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;

private:
  mutable bool groupBoxFrameRead_ = false;
};
