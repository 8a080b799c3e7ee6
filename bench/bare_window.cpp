// The floor for pagerprog's start-up: a bare Qt window with a tab widget
// holding as many line edits, drop-downs (with the same items) and check
// boxes as the field table has, in grids, and nothing else: no rules, no
// log, no link, no report. bench/startup.sh times it beside pagerprog, at
// its own size and at pagerprog's; and, given pagerprog's widget census,
// as a window of the same kinds and counts of widgets at pagerprog's size.

#include "app/shown_probe.h"
#include "settings/field_table.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QWindow>

namespace {

// PAGERPROG_BENCH_CENSUS_FILE: the census pagerprog printed (lines "census
// KIND ALL SHOWN": what its window has, and shows at its first frame). The
// window then holds as many widgets of each kind, those shown on a page in
// view and the rest on a page behind it, as pagerprog's pages are, and
// nothing else; the parts they bring with them (scroll bars, a tab bar,
// viewports) come along as in pagerprog.
bool BuildCensus(QMainWindow& window, const QString& path)
{
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
    return false;
  auto* tabs = new QTabWidget;
  tabs->setTabPosition(QTabWidget::West);
  QGridLayout* grids[2];
  int placed[2] = {0, 0};
  for (int i = 0; i < 2; ++i) {
    auto* page = new QWidget;
    grids[i] = new QGridLayout(page);
    // The pages behind scroll, as pagerprog's do: they ask for no room.
    QWidget* tab = page;
    if (i == 1) {
      auto* scroll = new QScrollArea;
      scroll->setWidget(page);
      tab = scroll;
    }
    tabs->addTab(tab, i == 0 ? QStringLiteral("Shown") : QStringLiteral("Behind"));
  }
  const QStringList items = {"Item one", "Item two", "Item three"};
  const auto make = [&](const QByteArray& kind, int i) -> QWidget* {
    if (kind == "QLabel")
      return new QLabel(QStringLiteral("Label %1:").arg(i));
    if (kind == "QLineEdit")
      return new QLineEdit(QString::number(i));
    if (kind == "QComboBox") {
      auto* list = new QComboBox;
      list->addItems(items);
      return list;
    }
    if (kind == "QCheckBox")
      return new QCheckBox(QStringLiteral("Check %1").arg(i));
    if (kind == "QGroupBox")
      return new QGroupBox(QStringLiteral("Group %1").arg(i));
    if (kind == "QPushButton")
      return new QPushButton(QStringLiteral("Button %1").arg(i));
    if (kind == "QSpinBox")
      return new QSpinBox;
    if (kind == "QPlainTextEdit")
      return new QPlainTextEdit(QStringLiteral("A line of the log"));
    if (kind == "QProgressBar")
      return new QProgressBar;
    if (kind == "QScrollArea")
      return new QScrollArea;
    if (kind == "QSplitter")
      return new QSplitter;
    return nullptr;
  };
  for (const QByteArray& line : file.readAll().split('\n')) {
    const QList<QByteArray> parts = line.split(' ');
    if (parts.size() != 4 || parts[0] != "census")
      continue;
    const QByteArray kind = parts[1];
    const int all = parts[2].toInt();
    const int shown = parts[3].toInt();
    if (kind == "QMenuBar") {
      window.menuBar()->addMenu(QStringLiteral("&Menu"));
      continue;
    }
    // The window's own tab widget is the one above.
    for (int i = kind == "QTabWidget" ? 1 : 0; i < all; ++i) {
      QWidget* w = kind == "QTabWidget" ? new QTabWidget : make(kind, i);
      if (!w)
        break;
      const int page = i < shown ? 0 : 1;
      grids[page]->addWidget(w, placed[page] / 12, placed[page] % 12);
      ++placed[page];
    }
  }
  window.setCentralWidget(tabs);
  return placed[0] > 0;
}

// The field table's line edits, drop-downs and check boxes spread over four
// pages in rows of eight (six when opened at a size given: narrow enough
// for pagerprog's).
void BuildFields(QMainWindow& window, bool sized)
{
  auto* tabs = new QTabWidget;
  tabs->setTabPosition(QTabWidget::West);
  QGridLayout* grids[4];
  for (int i = 0; i < 4; ++i) {
    auto* page = new QWidget;
    grids[i] = new QGridLayout(page);
    tabs->addTab(page, QStringLiteral("Page %1").arg(i + 1));
  }
  const int perRow = sized ? 6 : 8;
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
    QGridLayout* grid = grids[placed % 4];
    const int n = placed / 4;
    grid->addWidget(w, n / perRow, n % perRow);
    ++placed;
  }
  window.setCentralWidget(tabs);
}

} // namespace

int main(int argc, char** argv)
{
  QApplication app(argc, argv);
  QMainWindow window;
  const QString census = qEnvironmentVariable("PAGERPROG_BENCH_CENSUS_FILE");
  const QStringList size = qEnvironmentVariable("PAGERPROG_BENCH_SIZE").split(QLatin1Char('x'));
  if (census.isEmpty())
    BuildFields(window, size.size() == 2);
  else if (!BuildCensus(window, census))
    return 1;
  // PAGERPROG_BENCH_SIZE=WxH: opened at that size (pagerprog's), for the
  // floor of a first frame of as many pixels.
  if (size.size() == 2)
    window.resize(size[0].toInt(), size[1].toInt());
  window.show();
  if (qEnvironmentVariableIsSet("PAGERPROG_BENCH"))
    window.windowHandle()->installEventFilter(new ShownProbe(&window));
  return app.exec();
}
