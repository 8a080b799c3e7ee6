#include "app/quick_start_style.h"

#include <QDateTime>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIconEngine>
#include <QImageReader>
#include <QPainter>
#include <QPixmapCache>
#include <QPointer>
#include <QStyleOption>

#include <cstddef>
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

// A number as QPixmap's cache keys spell it: each byte in memory order,
// low digit first.
template <typename T> QString KeyDigits(T value)
{
  static constexpr char digits[] = "0123456789abcdef";
  QString text;
  const auto* byte = reinterpret_cast<const unsigned char*>(&value);
  for (std::size_t i = 0; i < sizeof value; ++i) {
    text += QLatin1Char(digits[byte[i] & 0xf]);
    text += QLatin1Char(digits[byte[i] >> 4]);
  }
  return text;
}

// Reads the PNG picture at path (a file or a resource) with the built-in
// reader alone and leaves it in the pixmap cache where QPixmap's loading of
// that path by name finds it.
void CachePngPictureForLoadByName(const QString& path)
{
  const QFileInfo info(path);
  QImageReader reader(path, "png");
  // With the format given and detection off, no plug-in is loaded unless
  // one claims PNG for itself.
  reader.setAutoDetectImageFormat(false);
  const QImage picture = reader.read();
  if (picture.isNull())
    return;
  // The key QPixmap's loading by name looks up first: the path, the file's
  // time and size, and the kind of pixmap (0, the ordinary one). Were it
  // ever to differ, the loading reads the picture itself as before: the same
  // picture, only slower (a test watches for that).
  constexpr unsigned ordinaryPixmap = 0;
  const QString key = QStringLiteral("qt_pixmap") + info.absoluteFilePath() +
                      KeyDigits(static_cast<unsigned>(info.lastModified().toSecsSinceEpoch())) +
                      KeyDigits(static_cast<quint64>(info.size())) + KeyDigits(ordinaryPixmap);
  QPixmapCache::insert(key, QPixmap::fromImage(picture));
}

} // namespace

void QuickStartStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                    QPainter* painter, const QWidget* widget) const
{
  if (element == PE_FrameGroupBox && !groupBoxFrameRead_) {
    groupBoxFrameRead_ = true;
    if (baseStyle()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) == 0)
      CachePngPictureForLoadByName(
          QStringLiteral(":/qt-project.org/styles/commonstyle/images/fusion_groupbox.png"));
  }
  QProxyStyle::drawPrimitive(element, option, painter, widget);
}

QIcon QuickStartStyle::standardIcon(StandardPixmap icon, const QStyleOption* option,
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
