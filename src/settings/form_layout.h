#pragma once

// Builds the settings form's controls from the field table into their grids.

class Fields;
class QGroupBox;
class QProgressBar;
class QPushButton;
class QSplitter;
class QTabWidget;
class QWidget;

struct FormParts {
  QWidget* central = nullptr;
  QTabWidget* pages = nullptr; // PageControl1
  // Divides the height between the pages and the log; the user moves it.
  QSplitter* pagesAndLog = nullptr;
  QGroupBox* hwPll = nullptr;
  QGroupBox* hwMisc = nullptr;
  QGroupBox* hwLcdDriver = nullptr;
  QGroupBox* hwDecoder = nullptr;
};

// Tab indexes of the page control, in the order the tabs stand.
enum PageIndex { PageAddresses = 0, PageFolders = 1, PageSettings = 2, PageHardware = 3 };

// Creates every control of the field table with its default, registers it
// in `fields` and lays it out; returns the containers the window keeps.
FormParts BuildFormLayout(Fields& fields);
