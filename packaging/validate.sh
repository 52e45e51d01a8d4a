#!/usr/bin/env bash
# Runs Debian's validators over a built package, on the files as shipped:
# lintian on the .deb, desktop-file-validate on the menu entry,
# appstreamcli on the metainfo. Fails on any error and on any warning but
# the one the metainfo explains (its id is not reverse-DNS).
#   packaging/validate.sh build-package/kitemoth_<version>_amd64.deb
set -euo pipefail

deb=${1:?usage: validate.sh <package.deb>}
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"

status=0
echo "== lintian"
# As root lintian says it would rather not be; that line is dropped.
lint=0
report=$(lintian --fail-on error,warning --display-info "$deb" 2>&1) || lint=$?
echo "$report" | grep -v 'running with root privileges' || true
[ $lint -eq 0 ] || status=1

echo "== desktop-file-validate"
desktop-file-validate "$root/usr/share/applications/kitemoth.desktop" || status=1

echo "== appstreamcli validate"
report=$(appstreamcli validate --no-net --pedantic --no-color "$root/usr/share/metainfo/kitemoth.metainfo.xml" 2>&1 || true)
echo "$report"
if echo "$report" | grep -E '^[EW]:' | grep -vq 'cid-desktopapp-is-not-rdns'; then status=1; fi
echo "(cid-desktopapp-is-not-rdns is expected: the metainfo says why)"

[ $status -eq 0 ] && echo "validate: no errors, no unexplained warnings" || echo "validate: FAILED" >&2
exit $status
