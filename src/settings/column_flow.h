#pragma once

// Columns side by side while the width holds them; one that does not fit
// goes under the shortest column it fits under (or under them all): a page
// of several columns never needs a horizontal scroll bar while its widest
// column fits.

#include <QLayout>

#include <vector>

class ColumnFlow : public QLayout {
public:
  explicit ColumnFlow(QWidget* parent = nullptr, int spacing = 12);
  ~ColumnFlow() override;

  void addItem(QLayoutItem* item) override;
  int count() const override { return int(items_.size()); }
  QLayoutItem* itemAt(int index) const override;
  QLayoutItem* takeAt(int index) override;
  Qt::Orientations expandingDirections() const override { return {}; }
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize minimumSize() const override;
  QSize sizeHint() const override;
  void setGeometry(const QRect& rect) override;

private:
  // Lays the columns out in `rect` (moving them when `move`); the height
  // used.
  int Arrange(const QRect& rect, bool move) const;

  std::vector<QLayoutItem*> items_;
  int spacing_;
};
