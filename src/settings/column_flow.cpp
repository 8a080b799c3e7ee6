#include "settings/column_flow.h"

#include <QWidget>

#include <algorithm>

ColumnFlow::ColumnFlow(QWidget* parent, int spacing) : QLayout(parent), spacing_(spacing) {}

ColumnFlow::~ColumnFlow()
{
  for (QLayoutItem* item : items_)
    delete item;
}

void ColumnFlow::addItem(QLayoutItem* item)
{
  items_.push_back(item);
}

QLayoutItem* ColumnFlow::itemAt(int index) const
{
  return index >= 0 && size_t(index) < items_.size() ? items_[size_t(index)] : nullptr;
}

QLayoutItem* ColumnFlow::takeAt(int index)
{
  if (index < 0 || size_t(index) >= items_.size())
    return nullptr;
  QLayoutItem* item = items_[size_t(index)];
  items_.erase(items_.begin() + index);
  return item;
}

int ColumnFlow::heightForWidth(int width) const
{
  return Arrange(QRect(0, 0, width, 0), false);
}

QSize ColumnFlow::minimumSize() const
{
  // The widest column: narrower than that, a scroll bar is the answer.
  QSize size;
  for (const QLayoutItem* item : items_)
    size = size.expandedTo(item->sizeHint());
  const QMargins m = contentsMargins();
  return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize ColumnFlow::sizeHint() const
{
  // All the columns side by side.
  int width = 0;
  int height = 0;
  for (const QLayoutItem* item : items_) {
    if (item->isEmpty())
      continue;
    width += (width > 0 ? spacing_ : 0) + item->sizeHint().width();
    height = std::max(height, item->sizeHint().height());
  }
  const QMargins m = contentsMargins();
  return {width + m.left() + m.right(), height + m.top() + m.bottom()};
}

void ColumnFlow::setGeometry(const QRect& rect)
{
  QLayout::setGeometry(rect);
  Arrange(rect, true);
}

int ColumnFlow::Arrange(const QRect& rect, bool move) const
{
  const QRect area = rect.marginsRemoved(contentsMargins());
  // The columns of the first row, each with the room below it.
  struct Slot {
    int x;
    int width; // up to the next column
    int bottom;
  };
  std::vector<Slot> tops;
  int x = area.x();
  int lowest = area.y();
  for (QLayoutItem* item : items_) {
    if (item->isEmpty())
      continue;
    const QSize size = item->sizeHint();
    QPoint at;
    if (tops.empty() || x + size.width() <= area.right() + 1) {
      // Beside the ones before.
      at = QPoint(x, area.y());
      tops.push_back({x, size.width(), area.y() + size.height()});
      if (tops.size() > 1)
        tops[tops.size() - 2].width = x - spacing_ - tops[tops.size() - 2].x;
      x += size.width() + spacing_;
    } else {
      // Under the shortest column it fits under; else under them all.
      Slot* under = nullptr;
      for (Slot& top : tops) {
        const int room = &top == &tops.back() ? area.right() + 1 - top.x : top.width;
        if (size.width() <= room && (!under || top.bottom < under->bottom))
          under = &top;
      }
      if (under) {
        at = QPoint(under->x, under->bottom + spacing_);
        under->bottom = at.y() + size.height();
      } else {
        at = QPoint(area.x(), lowest + spacing_);
        tops.front().bottom = at.y() + size.height();
      }
    }
    if (move)
      item->setGeometry(QRect(at, size));
    lowest = std::max(lowest, at.y() + size.height());
  }
  return lowest - rect.y() + contentsMargins().bottom();
}
