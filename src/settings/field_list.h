#pragma once

// The drop-down list of a settings field. On Linux Qt gives a drop-down's
// current item as its name for screen readers and leaves the label to a
// relation, which grid cells under a column caption do not have: this list
// answers with its own accessible name and gives the item as its value.

#include <QComboBox>

class FieldList : public QComboBox {
  Q_OBJECT

public:
  explicit FieldList(QWidget* parent = nullptr);
};
