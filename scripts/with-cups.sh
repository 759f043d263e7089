#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quorvel developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command on a machine with a print server, as most desktops have: starts a private CUPS
# server with one PDF queue, "PDF", as its default printer, runs the command with CUPS_SERVER
# pointing at it and a home of its own, and always stops the server again. The system's own CUPS,
# and the printer the desktop's user chose, are left alone and left out.
# Usage: with-cups.sh command [arguments...]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/servers.sh"

if [ $# -eq 0 ]; then
    echo "usage: $0 command [arguments...]" >&2
    exit 2
fi
for tool in cupsd lpadmin lpstat; do
    if ! command -v "$tool" >/dev/null && [ ! -x "/usr/sbin/$tool" ]; then
        echo "$tool is missing: install Debian's cups and printer-driver-cups-pdf" >&2
        exit 1
    fi
done
export PATH="$PATH:/usr/sbin"

ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_noopt.ppd
if [ ! -r "$ppd" ]; then
    echo "$ppd is missing: install Debian's printer-driver-cups-pdf" >&2
    exit 1
fi

root="$(mktemp -d /tmp/quorvel-cups.XXXXXX)"
# cupsd refuses files that others could change, and drops to the lp user for its filters.
chmod 755 "$root"
mkdir -m 755 "$root/conf" "$root/spool" "$root/cache" "$root/state" "$root/log"
mkdir -m 1777 "$root/tmp" "$root/out"
socket="$root/cups.sock"
# CUPS keeps its job files in the spool folder; the lp group reads them when it filters a job.
chgrp lp "$root/spool" 2>/dev/null || true
chmod 710 "$root/spool"

cat >"$root/conf/cups-files.conf" <<EOF
ServerRoot $root/conf
RequestRoot $root/spool
CacheDir $root/cache
StateDir $root/state
TempDir $root/tmp
AccessLog $root/log/access_log
ErrorLog $root/log/error_log
PageLog $root/log/page_log
ServerBin /usr/lib/cups
DataDir /usr/share/cups
SystemGroup root
FileDevice Yes
EOF
cat >"$root/conf/cupsd.conf" <<EOF
Listen $socket
Browsing No
WebInterface No
LogLevel warn
PreserveJobHistory Yes
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
EOF

cupsd_pid=""
cleanup() {
    stop_server "$cupsd_pid"
    rm -rf "$root"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

cupsd -f -c "$root/conf/cupsd.conf" -s "$root/conf/cups-files.conf" &
cupsd_pid=$!
export CUPS_SERVER="$socket"
# A desktop's own choice of printer must not come in: the environment's (PRINTER, LPDEST), the
# user's (~/.cups/lpoptions, hence a home of its own) and the machine's (lpoptions in the client's
# configuration folder) would name a default printer this server does not have.
unset PRINTER LPDEST
mkdir -m 700 "$root/home"
export HOME="$root/home" CUPS_SERVERROOT="$root/conf"
scheduling() { [ -S "$socket" ] && [ "$(lpstat -r 2>/dev/null)" = "scheduler is running" ]; }
if ! await_server "$cupsd_pid" scheduling; then
    echo "The private print server did not start:" >&2
    cat "$root/log/error_log" >&2 2>/dev/null || true
    exit 1
fi
# The queue writes what it is sent to a file of its own, not to a printer or a home folder.
lpadmin -p PDF -v "file://$root/out/printout" -P "$ppd" -E 2> >(grep -v "drivers are deprecated" >&2)
lpadmin -d PDF
export QUORVEL_TEST_PRINTOUT="$root/out/printout"
echo "Print server at $CUPS_SERVER: $(lpstat -d)"

status=0
"$@" || status=$?
exit "$status"
