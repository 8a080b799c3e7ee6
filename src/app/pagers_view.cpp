#include "app/pagers_view.h"

#include "base/shown_text.h"
#include "files/atomic_write.h"
#include "registry/subscriber_list.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// What tells pagers apart and their last event first; the addresses after.
const char* const kPagerColumns[] = {
    QT_TRANSLATE_NOOP("PagersView", "Serial"),     QT_TRANSLATE_NOOP("PagersView", "Pager number"),
    QT_TRANSLATE_NOOP("PagersView", "Last event"), QT_TRANSLATE_NOOP("PagersView", "Outcome"),
    QT_TRANSLATE_NOOP("PagersView", "Desk"),       QT_TRANSLATE_NOOP("PagersView", "State"),
    QT_TRANSLATE_NOOP("PagersView", "Address 1"),  QT_TRANSLATE_NOOP("PagersView", "Address 2"),
    QT_TRANSLATE_NOOP("PagersView", "Address 3"),  QT_TRANSLATE_NOOP("PagersView", "Address 4"),
    QT_TRANSLATE_NOOP("PagersView", "Address 5"),  QT_TRANSLATE_NOOP("PagersView", "Address 6"),
    QT_TRANSLATE_NOOP("PagersView", "Address 7"),  QT_TRANSLATE_NOOP("PagersView", "Address 8")};
constexpr int kFirstAddressColumn = 6;
const char* const kEventColumns[] = {
    QT_TRANSLATE_NOOP("PagersView", "Event"),        QT_TRANSLATE_NOOP("PagersView", "Time"),
    QT_TRANSLATE_NOOP("PagersView", "What"),         QT_TRANSLATE_NOOP("PagersView", "Serial"),
    QT_TRANSLATE_NOOP("PagersView", "Pager number"), QT_TRANSLATE_NOOP("PagersView", "Desk"),
    QT_TRANSLATE_NOOP("PagersView", "Note")};

QString WhatText(const RegistryEntry& e)
{
  if (e.kind == RegistryEvent::Kind::Read)
    return PagersView::tr("read");
  switch (e.result) {
  case RegistryEvent::Result::Done:
    return PagersView::tr("written");
  case RegistryEvent::Result::Started:
    return PagersView::tr("writing (possibly written)");
  case RegistryEvent::Result::Unsettled:
    return PagersView::tr("write failed after storing (possibly written)");
  case RegistryEvent::Result::Failed:
    break;
  }
  return PagersView::tr("write failed");
}

QString TimeText(const QDateTime& at)
{
  return at.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

QString AddressText(const AddressRow& row, bool shared)
{
  QString text = QString::number(row.address);
  if (!row.name.trimmed().isEmpty())
    text += QLatin1Char(' ') + row.name.trimmed();
  if (shared)
    text += PagersView::tr(" (shared)");
  return text;
}

} // namespace

RegistryEntriesModel::RegistryEntriesModel(Shows shows, QObject* parent)
    : QAbstractTableModel(parent), shows_(shows)
{
}

void RegistryEntriesModel::SetEntries(std::vector<RegistryEntry> entries, std::set<uint32_t> shared,
                                      std::set<QString> several)
{
  // The reset makes attached views drop their selection, and it does so without a selectionChanged
  // signal, so callers must update whatever depends on the selection themselves. Pointers got from
  // EntryAt before this are no longer valid.
  beginResetModel();
  entries_ = std::move(entries);
  shared_ = std::move(shared);
  several_ = std::move(several);
  endResetModel();
}

const RegistryEntry* RegistryEntriesModel::EntryAt(int row) const
{
  // An invalid index has row -1, which gives null here like a row past the end.
  return row >= 0 && size_t(row) < entries_.size() ? &entries_[size_t(row)] : nullptr;
}

int RegistryEntriesModel::rowCount(const QModelIndex& parent) const
{
  // A flat table: Qt asks for the children of a cell with a valid parent, and there are none.
  return parent.isValid() ? 0 : int(entries_.size());
}

int RegistryEntriesModel::columnCount(const QModelIndex& parent) const
{
  if (parent.isValid())
    return 0;
  return shows_ == Shows::Pagers ? int(std::size(kPagerColumns)) : int(std::size(kEventColumns));
}

QString RegistryEntriesModel::Text(const RegistryEntry& e, int column) const
{
  if (shows_ == Shows::Events) {
    switch (column) {
    case 0:
      return QString::number(e.id);
    case 1:
      return TimeText(e.at);
    case 2:
      return WhatText(e);
    case 3:
      return e.serialBefore == e.serial
                 ? e.serial
                 : QStringLiteral("%1 \u2192 %2").arg(e.serialBefore, e.serial);
    case 4:
      return e.pagerNumber;
    case 5:
      // Which of the desk's cradles, when a series ran on several.
      return e.cradle.isEmpty() ? e.desk : QStringLiteral("%1 [%2]").arg(e.desk, e.cradle);
    default:
      return e.reason.isEmpty() ? e.backupFile : e.reason;
    }
  }
  switch (column) {
  case 0: {
    // No identity: the row stands for whichever of them was written last.
    QString text = several_.count(e.serial) > 0
                       ? QStringLiteral("%1 (several pagers)").arg(e.serial)
                       : e.serial;
    // The serials the same pager carried before.
    QStringList before;
    for (const QString& serial : e.serials)
      if (serial != e.serial && !serial.isEmpty())
        before << serial;
    if (!before.isEmpty())
      text += tr(" (was %1)").arg(before.join(QStringLiteral(", ")));
    return text;
  }
  case 1:
    return e.pagerNumber;
  case 2:
    return TimeText(e.at);
  case 3:
    return WhatText(e);
  case 4:
    return e.desk;
  case 5:
    return Shown(PagerStateText(e.state));
  default:
    break;
  }
  // The address columns: an enabled row shows its address and name.
  const int row = column - kFirstAddressColumn + 1;
  for (const AddressRow& r : e.rows)
    if (r.row == row && r.enabled)
      return AddressText(r, shared_.count(r.address) > 0);
  return {};
}

QVariant RegistryEntriesModel::data(const QModelIndex& index, int role) const
{
  const RegistryEntry* e = EntryAt(index.row());
  // The tooltip repeats the cell's text, so a cut-off cell can still be read whole.
  if (e == nullptr || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
    return {};
  return Text(*e, index.column());
}

QVariant RegistryEntriesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
      section >= columnCount())
    return {};
  return PagersView::tr(shows_ == Shows::Pagers ? kPagerColumns[section] : kEventColumns[section]);
}

namespace {

QTableView* Table(QAbstractItemModel* model, const QString& name, const QString& accessibleName)
{
  auto* table = new QTableView;
  table->setObjectName(name);
  table->setAccessibleName(accessibleName);
  table->setModel(model);
  table->setSelectionBehavior(QAbstractItemView::SelectRows);
  table->setSelectionMode(QAbstractItemView::SingleSelection);
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table->setAlternatingRowColors(true);
  table->verticalHeader()->hide();
  table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  table->horizontalHeader()->setStretchLastSection(true);
  return table;
}

QPushButton* Button(const QString& text, const QString& name)
{
  auto* button = new QPushButton(text);
  button->setObjectName(name);
  // Buttons in a QDialog are auto-default otherwise, and Enter in the search field would click one
  // of them.
  button->setAutoDefault(false);
  return button;
}

} // namespace

PagersView::PagersView(Host host, QWidget* parent)
    : QDialog(parent), host_(std::move(host)), pagers_(RegistryEntriesModel::Shows::Pagers, this),
      events_(RegistryEntriesModel::Shows::Events, this)
{
  setObjectName(QStringLiteral("PagersView"));
  setWindowTitle(tr("Pagers"));
  setModal(false);

  Search = new QLineEdit;
  Search->setObjectName(QStringLiteral("pagersSearch"));
  Search->setPlaceholderText(tr("Serial, address or name"));
  Search->setClearButtonEnabled(true);
  auto* searchLabel = new QLabel(tr("&Search:"));
  searchLabel->setBuddy(Search);
  Where = new QLabel;
  Where->setObjectName(QStringLiteral("pagersWhere"));
  Where->setTextInteractionFlags(Qt::TextSelectableByMouse);
  Settings = Button(tr("&Registry..."), QStringLiteral("pagersSettings"));

  Pagers = Table(&pagers_, QStringLiteral("pagersTable"), tr("Pagers"));
  History = Table(&events_, QStringLiteral("pagersHistory"), tr("History"));
  auto* tables = new QSplitter(Qt::Vertical);
  tables->addWidget(Pagers);
  tables->addWidget(History);
  tables->setStretchFactor(0, 2);
  tables->setStretchFactor(1, 1);

  Load = Button(tr("&Load into the form"), QStringLiteral("pagersLoad"));
  Share = Button(tr("&Mark address shared..."), QStringLiteral("pagersShare"));
  Export = Button(tr("&Export..."), QStringLiteral("pagersExport"));
  Replace = Button(tr("Re&place..."), QStringLiteral("pagersReplace"));
  Retire = Button(tr("Re&tire..."), QStringLiteral("pagersRetire"));
  auto* close = new QDialogButtonBox(QDialogButtonBox::Close);
  Status = new QLabel;
  Status->setObjectName(QStringLiteral("pagersStatus"));
  Status->setWordWrap(true);

  auto* top = new QHBoxLayout;
  top->addWidget(searchLabel);
  top->addWidget(Search, 1);
  top->addWidget(Where);
  top->addWidget(Settings);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(Load);
  buttons->addWidget(Share);
  buttons->addWidget(Export);
  buttons->addWidget(Replace);
  buttons->addWidget(Retire);
  buttons->addStretch(1);
  buttons->addWidget(close);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(tables, 1);
  layout->addWidget(Status);
  layout->addLayout(buttons);
  resize(1000, 560);

  searchDelay_.setSingleShot(true);
  searchDelay_.setInterval(250);
  connect(&searchDelay_, &QTimer::timeout, this, [this] {
    // Never inside a wait for the registry: after it.
    if (HomeThread::Waiting())
      return searchDelay_.start();
    Refresh();
  });
  connect(Search, &QLineEdit::textChanged, this, [this] { searchDelay_.start(); });
  connect(Pagers->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          [this] { ShowHistory(); });
  connect(History->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          [this] { EnableActions(); });
  connect(Load, &QPushButton::clicked, this, [this] { LoadClick(); });
  connect(Share, &QPushButton::clicked, this, [this] { ShareClick(); });
  connect(Export, &QPushButton::clicked, this, [this] { ExportClick(); });
  connect(Replace, &QPushButton::clicked, this, [this] { StateClick(PagerState::Lost); });
  connect(Retire, &QPushButton::clicked, this, [this] { StateClick(PagerState::Retired); });
  connect(Settings, &QPushButton::clicked, this, [this] {
    if (host_.changeSettings)
      host_.changeSettings();
  });
  connect(close, &QDialogButtonBox::rejected, this, &QDialog::close);

  chooseAddress_ = [this](const QStringList& descriptions) -> std::optional<size_t> {
    bool ok = false;
    const QString picked = QInputDialog::getItem(
        this, tr("Mark address shared"),
        tr("An address several pagers hold by design (a group); a shared one is "
           "unmarked:"),
        descriptions, 0, false, &ok);
    if (!ok)
      return std::nullopt;
    return size_t(descriptions.indexOf(picked));
  };
  confirm_ = [this](const QString& question) {
    return QMessageBox::question(this, windowTitle(), question,
                                 QMessageBox::Yes | QMessageBox::Cancel,
                                 QMessageBox::Cancel) == QMessageBox::Yes;
  };
  chooseExport_ = [this] {
    return QFileDialog::getSaveFileName(this, tr("Export subscriber list"),
                                        QDir::home().filePath(QStringLiteral("subscribers.csv")),
                                        tr("CSV files (*.csv)"));
  };
  Refresh();
}

void PagersView::Refresh()
{
  Registry* registry = host_.registry();
  // The pager shown stays selected across a new search or a new record.
  const RegistryEntry* selected = SelectedPager();
  const QString keep = selected != nullptr ? selected->serial : QString();
  if (registry == nullptr) {
    Where->setText(QString());
    Status->setText(host_.problem ? host_.problem() : QString());
    pagers_.SetEntries({}, {});
  } else {
    Where->setText(registry->Path());
    const std::vector<uint32_t> shared = registry->SharedAddresses();
    const std::vector<QString> several = registry->SerialsOnSeveralPagers();
    std::vector<RegistryEntry> found = registry->Find(Search->text().trimmed(), kShownAtMost);
    Status->setText(found.size() < size_t(kShownAtMost)
                        ? QString()
                        : tr("Showing the newest %1 pagers that match: type more to "
                             "narrow the search.")
                              .arg(kShownAtMost));
    pagers_.SetEntries(std::move(found), std::set<uint32_t>(shared.begin(), shared.end()),
                       std::set<QString>(several.begin(), several.end()));
  }
  for (int row = 0; row < pagers_.rowCount(); ++row)
    if (!keep.isEmpty() && pagers_.EntryAt(row)->serial == keep)
      Pagers->selectRow(row);
  ShowHistory();
}

const RegistryEntry* PagersView::SelectedPager() const
{
  const QModelIndexList rows = Pagers->selectionModel()->selectedRows();
  return rows.isEmpty() ? nullptr : pagers_.EntryAt(rows.front().row());
}

const RegistryEntry* PagersView::SelectedEvent() const
{
  const QModelIndexList rows = History->selectionModel()->selectedRows();
  return rows.isEmpty() ? nullptr : events_.EntryAt(rows.front().row());
}

// The history is looked up by serial, not by pager number. Filling the model also drops the event
// selected before, so LoadClick goes back to its default choice.
void PagersView::ShowHistory()
{
  Registry* registry = host_.registry();
  const RegistryEntry* pager = SelectedPager();
  if (registry == nullptr || pager == nullptr)
    events_.SetEntries({}, {});
  else
    events_.SetEntries(registry->History(pager->serial), {});
  EnableActions();
}

void PagersView::EnableActions()
{
  const bool open = host_.registry() != nullptr;
  const bool pager = SelectedPager() != nullptr;
  Load->setEnabled(open && pager);
  Share->setEnabled(open && pager);
  Export->setEnabled(open);
  const bool inService = pager && SelectedPager()->state == PagerState::InService;
  Replace->setEnabled(open && inService);
  Retire->setEnabled(open && inService);
}

void PagersView::LoadClick()
{
  Registry* registry = host_.registry();
  const RegistryEntry* pager = SelectedPager();
  if (registry == nullptr || pager == nullptr)
    return;
  // The event picked in the history, else the pager's newest done one.
  std::vector<const RegistryEntry*> candidates;
  if (const RegistryEntry* event = SelectedEvent())
    candidates.push_back(event);
  else
    for (int row = 0; row < events_.rowCount(); ++row)
      if (events_.EntryAt(row)->result == RegistryEvent::Result::Done)
        candidates.push_back(events_.EntryAt(row));
  for (const RegistryEntry* e : candidates) {
    const QByteArray image = registry->HeldImage(e->id);
    if (image.isEmpty())
      continue;
    host_.load(image,
               QStringLiteral("the pager registry (%1, event %2)").arg(e->serial).arg(e->id));
    return;
  }
  Status->setText(tr("No image of %1 in the registry.").arg(pager->serial));
}

void PagersView::ShareClick()
{
  Registry* registry = host_.registry();
  const RegistryEntry* pager = SelectedPager();
  if (registry == nullptr || pager == nullptr)
    return;
  // Filled in step with descriptions, so the position picked there is also the position here.
  std::vector<uint32_t> addresses;
  QStringList descriptions;
  for (const AddressRow& r : pager->rows)
    if (r.enabled) {
      addresses.push_back(r.address);
      descriptions << AddressText(r, registry->IsShared(r.address));
    }
  if (addresses.empty())
    return;
  const std::optional<size_t> picked = chooseAddress_(descriptions);
  // The bounds check matters because the chooser can be replaced through SetAddressChooser.
  if (!picked || *picked >= addresses.size())
    return;
  const uint32_t address = addresses[*picked];
  // The action is a toggle: an address shared now gets unmarked, any other gets marked.
  const bool share = !registry->IsShared(address);
  if (const Outcome marked = registry->MarkShared(address, ThisDesk(), share); !marked) {
    Status->setText(marked.line);
    return;
  }
  // Must come before the message, since Refresh writes Status itself and would wipe it.
  Refresh();
  Status->setText(share ? QStringLiteral("%1 marked shared.").arg(address)
                        : QStringLiteral("%1 no longer shared.").arg(address));
}

void PagersView::StateClick(PagerState state)
{
  Registry* registry = host_.registry();
  const RegistryEntry* pager = SelectedPager();
  if (registry == nullptr || pager == nullptr)
    return;
  const QString serial = pager->serial;
  const bool lost = state == PagerState::Lost;
  const QString question =
      lost ? tr("Pager %1 is lost: mark it lost, and load its last image (its "
                "addresses and serial) into the form to write to its replacement?")
                 .arg(serial)
           : tr("Take pager %1 out of service? Its addresses and its serial are "
                "free again.")
                 .arg(serial);
  if (!confirm_(question))
    return;
  // The image is taken first: once marked, it is still the lost pager's.
  const QByteArray image = lost ? LastImage() : QByteArray();
  if (lost && image.isEmpty()) {
    Status->setText(tr("No image of %1 in the registry.").arg(serial));
    return;
  }
  if (const Outcome marked = registry->SetState(serial, state, ThisDesk()); !marked) {
    Status->setText(marked.line);
    return;
  }
  Refresh();
  if (!lost) {
    Status->setText(tr("Pager %1 is retired.").arg(serial));
    return;
  }
  host_.load(image, QStringLiteral("the pager registry (%1, lost)").arg(serial));
  Status->setText(tr("Pager %1 is lost. Put its replacement in the cradle and write "
                     "it.")
                      .arg(serial));
}

QByteArray PagersView::LastImage() const
{
  Registry* registry = host_.registry();
  if (registry == nullptr)
    return {};
  for (int row = 0; row < events_.rowCount(); ++row)
    if (const RegistryEntry* e = events_.EntryAt(row); e->result == RegistryEvent::Result::Done)
      if (QByteArray image = registry->HeldImage(e->id); !image.isEmpty())
        return image;
  return {};
}

void PagersView::ExportClick()
{
  Registry* registry = host_.registry();
  if (registry == nullptr)
    return;
  const QString file = chooseExport_();
  if (file.isEmpty())
    return;
  const QByteArray csv = SubscriberListCsv(registry->Find(QString()), registry->SharedAddresses());
  if (QString reason; !WriteFileAtomically(file, csv, &reason)) {
    Status->setText(tr("Save failed: %1: %2").arg(file, reason));
    return;
  }
  Status->setText(tr("Subscriber list saved in %1.").arg(file));
}
