#pragma once

#include "settings/fields.h"

#include <QMainWindow>

#include <functional>

class QAction;
class QTabWidget;
class QGroupBox;

// The main window: its fields are the settings of the pager being prepared.
class TForm1 : public QMainWindow {
  Q_OBJECT

public:
  explicit TForm1(QWidget* parent = nullptr);
  ~TForm1() override;

  Fields& fields() { return fields_; }
  QTabWidget* PageControl1 = nullptr;

  // Menu commands.
  void Open1Click();
  void Save1Click();
  void Exit1Click();
  void ConnectPagerClick();
  void WriteToPagerClick();
  void ReadFromPagerClick();
  void Repair1Click();
  void About1Click();

  void AppendLog(const QString& text) { fields_.AppendLog(text); }
  // Enables or disables the Read and Write menu items.
  void SetTransferMenus(bool on);
  // Loads a settings file chosen by its extension.
  virtual void LoadSettingsFile(const QString& path);

  // The open and save dialogs: the chosen path, or empty when cancelled.
  enum class FileDialogKind { Open, Save };
  using FileChooser = std::function<QString(FileDialogKind)>;
  void SetFileChooser(FileChooser chooser) { chooseFile_ = std::move(chooser); }

  QAction* Open1 = nullptr;
  QAction* Save1 = nullptr;
  QAction* Exit1 = nullptr;
  QAction* ConnectPager = nullptr;
  QAction* WriteToPager = nullptr;
  QAction* ReadFromPager = nullptr;
  QAction* Repair1 = nullptr;
  QAction* About1 = nullptr;

protected:
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

private:
  void BuildMenus();
  void BindRules();
  void ChooseDecimalSeparator();
  void ShowRepairState();
  void ExportCsvFile(const QString& path);
  void ImportCsvFile(const QString& path);

  // The pager link's entry points; they take effect as the link lands.
  void InitPortDiscovery() {}
  void StartProbe() {}
  void SendEndCommand() {}
  void ClosePort() {}
  void EndPortDiscovery() {}

  Fields fields_;
  FileChooser chooseFile_;
  QGroupBox* hwPll_ = nullptr;
  QGroupBox* hwMisc_ = nullptr;
  QGroupBox* hwLcdDriver_ = nullptr;
  QGroupBox* hwDecoder_ = nullptr;
};
