#!/usr/bin/env bash
# Lower layers never include higher ones, and the layers below the form
# name no widget. Usage: check_layers.sh SRC_DIR
set -euo pipefail
src=${1:?source directory}

# What each folder may include besides itself.
declare -A allowed=(
  [base]="base"
  [image]="base image"
  [settings]="base image settings"
  [codec]="base image settings codec"
  [files]="base image settings codec files"
  [link]="base image link"
  [registry]="base image registry"
  [session]="base image settings codec files link registry session"
  [series]="base image settings codec files link registry session series"
  [report]="base image settings report"
  [cli]="base image settings codec files link registry session series report cli"
  [app]="base image settings codec files link registry session series report app"
)
widgets='QWidget|QLineEdit|QComboBox|QCheckBox|QLabel|QProgressBar|QPushButton|QAbstractButton|QGroupBox|QTabWidget|QPlainTextEdit|QApplication|QMainWindow|QtWidgets'

status=0
for dir in "$src"/*/; do
  layer=$(basename "$dir")
  if [[ -z ${allowed[$layer]+set} ]]; then
    echo "unknown layer $layer: add it to $0" >&2
    status=1
    continue
  fi
  while IFS= read -r hit; do
    file=${hit%%:*}
    target=$(sed -E 's/.*#include "([a-z_]+)\/.*/\1/' <<<"${hit#*:}")
    if [[ " ${allowed[$layer]} " != *" $target "* ]]; then
      echo "$file includes $target/, above $layer/" >&2
      status=1
    fi
  done < <(grep -rHE '^#include "[a-z_]+/' "$dir" || true)
done

# Bytes in, bytes out: the image and the link know no widgets. (The log
# texts in base/ are plain strings; the toolkit adapter there is the
# widgets' own layer.)
if grep -rnE "#include <($widgets)" "$src/image" "$src/link" "$src/registry" "$src/base/log_messages."*; then
  echo "a widget header below the form" >&2
  status=1
fi
exit $status
