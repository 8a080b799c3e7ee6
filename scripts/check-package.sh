#!/usr/bin/env bash
# Builds the Debian package and checks it as an installer would meet it:
# the files in their places, the menu entry and metadata valid, and the
# installed program starting from a throw-away root.
set -euo pipefail
cd "$(dirname "$0")/.."
deb=$(bash scripts/package.sh | tail -1)
echo "checking $deb"

contents=$(dpkg-deb -c "$deb" | awk '{ print $NF }')
for path in ./usr/bin/pagerprog ./usr/bin/pagerprog-cli \
  ./usr/share/applications/pagerprog.desktop \
  ./usr/share/icons/hicolor/scalable/apps/pagerprog.svg \
  ./usr/share/metainfo/io.github.pagerprog.metainfo.xml \
  ./usr/lib/udev/rules.d/60-pagerprog-cradle.rules \
  ./usr/share/man/man1/pagerprog-cli.1.gz \
  ./usr/share/man/man1/pagerprog.1.gz \
  ./usr/share/doc/pagerprog/copyright \
  ./usr/share/doc/pagerprog/changelog.Debian.gz \
  ./usr/share/pagerprog/manual.md; do
  grep -qxF "$path" <<<"$contents" || { echo "missing from the package: $path"; exit 1; }
done
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libqt6widgets6 libqt6serialport6 libqt6printsupport6 libudev1 libqt6svg6 libqt6sql6-sqlite; do
  grep -q "$lib" <<<"$depends" || { echo "dependency missing: $lib ($depends)"; exit 1; }
done
dpkg-deb -f "$deb" Recommends | grep -q libqt6sql6-psql ||
  { echo "the PostgreSQL driver is not recommended"; exit 1; }

# What Debian's reviewers would see: any error or warning fails (the
# package's override file silences a note only, each with its reason).
lintian --fail-on error,warning "$deb"
version=$(dpkg-deb -f "$deb" Version)
[[ $version == "$(dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/doc/pagerprog/changelog.Debian.gz | gzip -dc | dpkg-parsechangelog -l- -SVersion)" ]] ||
  { echo "the changelog's version is not the package's ($version)"; exit 1; }

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg -x "$deb" "$root"
desktop-file-validate "$root/usr/share/applications/pagerprog.desktop"
appstreamcli validate --no-net "$root/usr/share/metainfo/io.github.pagerprog.metainfo.xml"
grep -q "<release version=\"${version%-*}\"" "$root/usr/share/metainfo/io.github.pagerprog.metainfo.xml" ||
  { echo "the AppStream release is not the package's version"; exit 1; }
grep -q 'ATTRS{idVendor}=="067b", ATTRS{idProduct}=="2303".*TAG+="uaccess".*ENV{ID_MM_DEVICE_IGNORE}="1"' \
  "$root/usr/lib/udev/rules.d/60-pagerprog-cradle.rules"

# The installed programs start: the window shows once, offscreen, and quits.
export QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME=$root/config XDG_DATA_HOME=$root/data
shown=$(PAGERPROG_BENCH=1 timeout 60 "$root/usr/bin/pagerprog")
grep -q '^shown_ns ' <<<"$shown" || { echo "the installed pagerprog did not show its window"; exit 1; }
"$root/usr/bin/pagerprog-cli" --help >/dev/null
[[ $("$root/usr/bin/pagerprog" --version) == "pagerprog ${version%-*}" ]] ||
  { echo "pagerprog --version is not the package's version"; exit 1; }
[[ $("$root/usr/bin/pagerprog-cli" --version) == "pagerprog-cli ${version%-*}" ]] ||
  { echo "pagerprog-cli --version is not the package's version"; exit 1; }
echo "package checked: $deb"
