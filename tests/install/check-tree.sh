#!/usr/bin/env bash
# The installed tree: `cmake --install` under /usr into a scratch root, and every file that a
# desktop, a manual reader or a packager reads checked with Debian's own tools.
#   check-tree.sh CMAKE BUILD-FOLDER REPOSITORY VERSION
set -eu
cmake=$1
build=$2
repo=$3
version=$4
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
root=$work/root
usr=$root/usr
DESTDIR=$root "$cmake" --install "$build" --prefix /usr >/dev/null

failed=0
fail() {
  echo "FAIL: $*" >&2
  failed=1
}
# Runs a validator that must say nothing at all: no error, no warning, no hint.
silent() {
  local said
  if ! said=$("$@" 2>&1) || [ -n "$said" ]; then
    fail "$*: $said"
  fi
}
expect_same() {
  [ "$2" = "$3" ] || fail "$1: expected [$3], found [$2]"
}

# The game where Debian puts games; the tools beside the system's.
expect_same "usr/games" "$(ls "$usr/games" | xargs)" "skaz"
expect_same "usr/bin" "$(ls "$usr/bin" | xargs)" "skaz-check skaz-drive skaz-editor"
expect_same "usr/share" "$(ls "$usr/share" | xargs)" "applications doc icons lintian man metainfo mime skaz"
# Each installed program starts from where it is installed, and tells the project's version.
for installed in games/skaz bin/skaz-editor bin/skaz-check bin/skaz-drive; do
  program=$(basename "$installed")
  told=$("$usr/$installed" --version 2>&1 | head -n 1) || true
  expect_same "$program --version" "$told" "$program (Skaz) $version"
done

demo=$usr/share/skaz/demo
diff -r "$repo/demo" "$demo" >&2 || fail "the installed demo differs from the repository's"

docs=$usr/share/doc/skaz
expect_same "usr/share/doc/skaz" "$(ls "$docs" | xargs)" "README.md changelog.Debian.gz \
changelog.md checking.md copyright driver.md editor-map.png modules.md readme.txt"
# The licence in Debian's machine-readable form, and the package's changelog of this version.
copyright_format=https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
head -n 1 "$docs/copyright" | grep -qxF "Format: $copyright_format" ||
  fail "the copyright file is not in Debian's machine-readable format"
grep -qxF 'License: Expat' "$docs/copyright" || fail "the copyright file names no MIT (Expat) licence"
zcat "$docs/changelog.Debian.gz" | head -n 1 | grep -q "^skaz ($version-1) " ||
  fail "changelog.Debian.gz does not begin with version $version-1"
for document in README.md docs/modules.md docs/driver.md docs/checking.md docs/changelog.md \
  docs/editor-map.png demo/readme.txt; do
  cmp "$repo/$document" "$docs/$(basename "$document")" >&2 || fail "$document differs"
done

# Every page renders without a warning where man can show only ASCII and where it shows UTF-8,
# and carries the project's version.
for program in skaz skaz-editor skaz-check skaz-drive; do
  page=$usr/share/man/man6/$program.6.gz
  for locale in C C.UTF-8; do
    shown=$(LC_ALL=$locale MANWIDTH=80 man --warnings=w -l "$page" 2>"$work/man.err") ||
      fail "man -l $page fails in $locale"
    if [ -s "$work/man.err" ]; then fail "man -l $page in $locale: $(cat "$work/man.err")"; fi
    grep -q "^NAME" <<<"$shown" || fail "man -l $page in $locale shows no NAME"
  done
  zgrep -q "^\.TH .* \"Skaz $version\"" "$page" || fail "$page does not carry version $version"
done

applications=$usr/share/applications
game_entry=$applications/org.skaz.skaz.desktop
editor_entry=$applications/org.skaz.editor.desktop
silent desktop-file-validate "$game_entry" "$editor_entry"
grep -qxF 'Exec=/usr/games/skaz "/usr/share/skaz/demo"' "$game_entry" ||
  fail "the game's entry does not start the installed demo: $(grep ^Exec= "$game_entry")"
grep -qxF 'Exec=skaz-editor %f' "$editor_entry" || fail "the editor's entry does not take a file"
grep -qxF 'Path=/usr/share/skaz/demo' "$editor_entry" ||
  fail "the editor's entry does not work in the installed demo: $(grep ^Path= "$editor_entry")"

icons=$usr/share/icons/hicolor
png_size() {
  # The width and the height stand big-endian at bytes 16 to 23, in the IHDR chunk that follows
  # the eight-byte signature.
  od -An -tu1 -j16 -N8 "$1" |
    awk '{ print (($1 * 256 + $2) * 256 + $3) * 256 + $4 "x" \
                 (($5 * 256 + $6) * 256 + $7) * 256 + $8 }'
}
for icon in $(sed -n 's/^Icon=//p' "$game_entry" "$editor_entry" | sort -u); do
  for size in 48 256; do
    png=$icons/${size}x$size/apps/$icon.png
    expect_same "$png" "$(png_size "$png")" "${size}x$size"
  done
  svg=$icons/scalable/apps/$icon.svg
  [ "$(xmllint --xpath 'local-name(/*)' "$svg")" = svg ] || fail "$svg is no SVG"
done

# The module type: well-formed, of the format's shape, and read by update-mime-database as the
# glob of the type that the editor's entry and its metainfo name.
mime=$usr/share/mime/packages/skaz.xml
silent xmllint --noout "$mime"
silent xmllint --noout --relaxng "$here/shared-mime-info.rng" --quiet "$mime"
mime_type=$(xmllint --xpath 'string(/*/*[local-name()="mime-type"]/@type)' "$mime")
mkdir -p "$work/data/mime"
cp -r "$usr/share/mime/packages" "$work/data/mime/"
XDG_DATA_HOME=$work/data XDG_DATA_DIRS=$work/data silent update-mime-database "$work/data/mime"
grep -qx "[0-9]*:$mime_type:\*\.mdl" "$work/data/mime/globs2" || fail "no glob *.mdl for $mime_type"
grep -qxF "$mime_type text/plain" "$work/data/mime/subclasses" || fail "$mime_type is no text"
grep -qxF "MimeType=$mime_type;" "$editor_entry" || fail "the editor's entry opens no $mime_type"

# The software centres' entries: nothing but pedantic hints (--strict), their launchables found,
# the editor opening the module type, and the release the project's version.
metainfo=$usr/share/metainfo
said=$(appstreamcli validate-tree --no-net --strict "$root" 2>&1) || fail "appstreamcli: $said"
expect_same "the editor's metainfo's mediatype" \
  "$(xmllint --xpath 'string(//provides/mediatype)' "$metainfo/org.skaz.editor.metainfo.xml")" \
  "$mime_type"
for component in org.skaz.skaz org.skaz.editor; do
  expect_same "$component's licence" \
    "$(xmllint --xpath 'string(//project_license)' "$metainfo/$component.metainfo.xml")" MIT
  release=$(xmllint --xpath 'string(//release[1]/@version)' "$metainfo/$component.metainfo.xml")
  expect_same "$component's release" "$release" "$version"
done

# The installed checker checks the installed demo clean, and leaves it as it was.
"$usr/bin/skaz-check" "$demo" >&2 || fail "skaz-check finds the installed demo at fault ($?)"
diff -r "$repo/demo" "$demo" >&2 || fail "skaz-check changed the installed demo"

exit "$failed"
