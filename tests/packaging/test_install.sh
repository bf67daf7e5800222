#!/usr/bin/env bash
# What `cmake --install` puts in place and what the Debian package holds, checked
# as a desktop and the archive's tools check them:
#   test_install.sh BUILD_DIR
set -euo pipefail
build=$1
id=example.quorvsoft.QuorvClock
work=$(mktemp -d "${TMPDIR:-/tmp}/quorv-install.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

DESTDIR="$work/root" cmake --install "$build" --prefix /usr >/dev/null
root=$work/root/usr
for file in bin/quorv-clock bin/quorv-reg libexec/quorv-clock/quorv-alarm-player \
    share/applications/$id.desktop share/metainfo/$id.metainfo.xml \
    share/icons/hicolor/scalable/apps/$id.svg \
    share/man/man1/quorv-clock.1.gz share/man/man1/quorv-reg.1.gz \
    share/doc/quorv-clock/copyright share/doc/quorv-clock/changelog.Debian.gz; do
    [ -f "$root/$file" ] || fail "not installed: $file"
done
for side in 16 22 24 32 48 64 128 256 512; do
    png=$root/share/icons/hicolor/${side}x$side/apps/$id.png
    [ "$(identify -format '%wx%h' "$png")" = "${side}x$side" ] || fail "icon $side is not $side pixels"
done
# Nothing of the build's own (tests, generators) goes along.
[ "$(ls "$root/bin")" = "$(printf 'quorv-clock\nquorv-reg')" ] || fail "other programs installed"

desktop=$root/share/applications/$id.desktop
desktop-file-validate "$desktop" || fail "launcher not valid"
field() { sed -n "s/^$1=//p" "$desktop"; }
[ "$(field Exec)" = quorv-clock ] || fail "Exec is $(field Exec)"
[ "$(field Icon)" = $id ] || fail "Icon is $(field Icon)"
[ "$(field 'Name')" = "Quorv Clock" ] || fail "Name is $(field Name)"
[ "$(field 'Name\[zh_CN\]')" = "Quorv时钟" ] || fail "no Chinese name"
# Docks match running windows to the launcher by the windows' class.
[ "$(field StartupWMClass)" = ThunderRT6FormDC ] || fail "StartupWMClass is $(field StartupWMClass)"

appstreamcli validate --no-net --no-color "$root/share/metainfo/$id.metainfo.xml" \
    >"$work/appstream.log" 2>&1 || { cat "$work/appstream.log" >&2; fail "metadata not valid"; }
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" \
    "$root/share/metainfo/$id.metainfo.xml" || fail "metadata does not name the launcher"
for page in quorv-clock quorv-reg; do
    [ "$(zcat "$root/share/man/man1/$page.1.gz" | head -n1 | cut -d' ' -f1-3)" = ".TH ${page^^} 1" ] ||
        fail "manual page $page"
done

# The package, from the same install rules.
(cd "$build" && cpack -G DEB -B "$work/package" >"$work/cpack.log" 2>&1) ||
    { cat "$work/cpack.log" >&2; fail "cpack failed"; }
deb=$(ls "$work"/package/quorv-clock_*_*.deb)
dpkg-deb -f "$deb" Depends | grep -q libqt6widgets6 || fail "no shared-library dependencies"
dpkg-deb -c "$deb" >"$work/contents"
grep -q "./usr/bin/quorv-clock$" "$work/contents" || fail "package misses the program"
grep -q "./usr/libexec/quorv-clock/quorv-alarm-player$" "$work/contents" ||
    fail "package misses the alarm player"
dpkg-deb -f "$deb" Depends | grep -q libqt6multimedia6 || fail "no dependency of the alarm player"
lintian --no-tag-display-limit "$deb" >"$work/lintian.log" 2>&1 || true
if grep -q '^E: ' "$work/lintian.log"; then
    cat "$work/lintian.log" >&2
    fail "lintian reports errors"
fi
echo "installed and packaged: $(basename "$deb")"
