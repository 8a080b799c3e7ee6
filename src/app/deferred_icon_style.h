#pragma once

#include <QProxyStyle>

// The application's own style (whichever the platform or the user chose),
// with the menu bar's overflow arrow read only when it is first drawn.
// Every menu bar asks for that arrow when it is made, and reading it is the
// first image the program reads: Qt then opens every image plug-in on the
// system to learn which one reads it, some milliseconds before the window
// can first show. The arrow shows only on a menu bar too narrow for its
// menus.
class DeferredIconStyle : public QProxyStyle {
public:
  using QProxyStyle::QProxyStyle;
  QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
                     const QWidget* widget = nullptr) const override;
};
