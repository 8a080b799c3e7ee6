#pragma once

// The window's view of the pager registry: the pagers with their addresses,
// a search that filters as the user types, a pager's history, and what a
// technician does with them: load a pager's image into the form (for its
// replacement), mark an address shared, export the subscriber list.

#include "registry/registry.h"

#include <QAbstractTableModel>
#include <QCoreApplication>
#include <QDialog>
#include <QTimer>

#include <functional>
#include <optional>
#include <set>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

// Registry entries as rows of a table: the pagers (one row each, with the
// eight addresses), or one pager's events.
class RegistryEntriesModel : public QAbstractTableModel {
  Q_DECLARE_TR_FUNCTIONS(PagersView)

public:
  enum class Shows { Pagers, Events };
  explicit RegistryEntriesModel(Shows shows, QObject* parent = nullptr);

  void SetEntries(std::vector<RegistryEntry> entries, std::set<uint32_t> shared,
                  std::set<QString> several = {});
  const RegistryEntry* EntryAt(int row) const;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
  QString Text(const RegistryEntry& e, int column) const;

  Shows shows_;
  std::vector<RegistryEntry> entries_;
  std::set<uint32_t> shared_;
  std::set<QString> several_; // serials several pagers were given
};

class PagersView : public QDialog {
  Q_DECLARE_TR_FUNCTIONS(PagersView)

public:
  // What the view needs of the window.
  struct Host {
    std::function<Registry*()> registry; // the open registry, or none
    std::function<QString()> problem;    // why none is open
    std::function<void(const QByteArray& image, const QString& source)> load;
    std::function<void()> changeSettings; // where the registry is
  };
  PagersView(Host host, QWidget* parent);

  // Reads the registry again (after a transfer, a new location).
  void Refresh();
  // At most this many pagers are shown, the newest that match.
  static constexpr int kShownAtMost = 1000;
  // The search runs once typing pauses this long (a large fleet's search
  // takes a moment); tests make it 0.
  void SetSearchDelay(int ms) { searchDelay_.setInterval(ms); }

  // The address to mark or unmark, picked from a pager's addresses
  // (described one line each); tests answer it.
  using AddressChooser = std::function<std::optional<size_t>(const QStringList& descriptions)>;
  void SetAddressChooser(AddressChooser choose) { chooseAddress_ = std::move(choose); }
  // Asks before a pager is marked lost or retired; tests answer it.
  void SetConfirm(std::function<bool(const QString& question)> confirm)
  {
    confirm_ = std::move(confirm);
  }
  // Where the subscriber list goes; empty: nowhere.
  void SetExportFileChooser(std::function<QString()> choose) { chooseExport_ = std::move(choose); }

  QLineEdit* Search = nullptr;
  QTableView* Pagers = nullptr;
  QTableView* History = nullptr;
  QPushButton* Load = nullptr;
  QPushButton* Share = nullptr;
  QPushButton* Export = nullptr;
  // A lost pager: marked lost, its last image loaded for its replacement.
  QPushButton* Replace = nullptr;
  // A pager out of service: its addresses and serial free again.
  QPushButton* Retire = nullptr;
  QPushButton* Settings = nullptr;
  QLabel* Where = nullptr;
  QLabel* Status = nullptr;

private:
  const RegistryEntry* SelectedPager() const;
  const RegistryEntry* SelectedEvent() const;
  void ShowHistory();
  void LoadClick();
  void ShareClick();
  void ExportClick();
  void StateClick(PagerState state);
  // The image of the selected pager's newest done event.
  QByteArray LastImage() const;
  void EnableActions();

  Host host_;
  RegistryEntriesModel pagers_;
  RegistryEntriesModel events_;
  QTimer searchDelay_;
  AddressChooser chooseAddress_;
  std::function<QString()> chooseExport_;
  std::function<bool(const QString&)> confirm_;
};
