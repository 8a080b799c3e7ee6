#include "app/deferred_icon_style.h"

#include <QGuiApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <QStyleOption>

#include <functional>
#include <memory>

namespace {

// Stands for an icon and makes it when it is first asked for a size, a
// pixmap or a paint. Copies share the made icon.
class DeferredIconEngine : public QIconEngine {
public:
  explicit DeferredIconEngine(std::function<QIcon()> make)
      : shared_(std::make_shared<Shared>(Shared{std::move(make), {}}))
  {
  }

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
  {
    icon().paint(painter, rect, Qt::AlignCenter, mode, state);
  }
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
  {
    return icon().pixmap(size, mode, state);
  }
  QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                       qreal scale) override
  {
    return icon().pixmap(size, scale, mode, state);
  }
  QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
  {
    return icon().actualSize(size, mode, state);
  }
  QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
  {
    return icon().availableSizes(mode, state);
  }
  // Known to stand for an icon without making it.
  bool isNull() override { return false; }
  QString key() const override { return QStringLiteral("DeferredIconEngine"); }
  QIconEngine* clone() const override { return new DeferredIconEngine(*this); }

private:
  // The maker is dropped once it has made the icon.
  struct Shared {
    std::function<QIcon()> make;
    QIcon icon;
  };
  const QIcon& icon()
  {
    if (shared_->make) {
      shared_->icon = shared_->make();
      shared_->make = nullptr;
    }
    return shared_->icon;
  }
  std::shared_ptr<Shared> shared_;
};

} // namespace

QIcon DeferredIconStyle::standardIcon(StandardPixmap icon, const QStyleOption* option,
                                      const QWidget* widget) const
{
  if (icon != SP_ToolBarHorizontalExtensionButton && icon != SP_ToolBarVerticalExtensionButton)
    return QProxyStyle::standardIcon(icon, option, widget);
  // The arrow points against the reading direction of the moment it is
  // asked for, not of the moment it is drawn.
  QStyleOption direction;
  direction.direction = option ? option->direction : QGuiApplication::layoutDirection();
  QPointer<QStyle> base(baseStyle());
  return QIcon(new DeferredIconEngine([base, icon, direction] {
    return base ? base->standardIcon(icon, &direction, nullptr) : QIcon();
  }));
}
