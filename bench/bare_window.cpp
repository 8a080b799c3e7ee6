// The floor for pagerprog's start-up: a bare Qt window with a tab widget
// holding as many line edits, drop-downs (with the same items) and check
// boxes as the field table has, in grids, and nothing else: no rules, no
// log, no link, no report. bench/startup.sh times it beside pagerprog, at
// its own size and at pagerprog's.

#include "app/shown_probe.h"
#include "settings/field_table.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QTabWidget>
#include <QWindow>

int main(int argc, char** argv)
{
  QApplication app(argc, argv);
  QMainWindow window;
  auto* tabs = new QTabWidget;
  tabs->setTabPosition(QTabWidget::West);
  QGridLayout* grids[4];
  for (int i = 0; i < 4; ++i) {
    auto* page = new QWidget;
    grids[i] = new QGridLayout(page);
    tabs->addTab(page, QStringLiteral("Page %1").arg(i + 1));
  }
  const QStringList size = qEnvironmentVariable("PAGERPROG_BENCH_SIZE").split(QLatin1Char('x'));
  const int perRow = size.size() == 2 ? 6 : 8;
  int placed = 0;
  for (const FieldDescriptor& d : FieldTable()) {
    QWidget* w = nullptr;
    switch (d.kind) {
    case FieldKind::Text:
      w = new QLineEdit(d.text);
      break;
    case FieldKind::List: {
      auto* list = new QComboBox;
      list->addItems(d.items);
      list->setCurrentIndex(d.index);
      w = list;
      break;
    }
    case FieldKind::Check:
      w = new QCheckBox(d.text);
      break;
    default:
      continue;
    }
    // Spread over the pages in rows of eight (six when opened at a size
    // given: narrow enough for pagerprog's).
    QGridLayout* grid = grids[placed % 4];
    const int n = placed / 4;
    grid->addWidget(w, n / perRow, n % perRow);
    ++placed;
  }
  window.setCentralWidget(tabs);
  // PAGERPROG_BENCH_SIZE=WxH: opened at that size (pagerprog's), for the
  // floor of a first frame of as many pixels.
  if (size.size() == 2)
    window.resize(size[0].toInt(), size[1].toInt());
  window.show();
  if (qEnvironmentVariableIsSet("PAGERPROG_BENCH"))
    window.windowHandle()->installEventFilter(new ShownProbe(&window));
  return app.exec();
}
