#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quorvel developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Puts the two SPDX lines (copyright and licence) at the top of every tracked source, script and
# CMake file that has none yet, after a "#!" line where there is one. Running it again changes
# nothing; run it after adding files, and `reuse lint` (scripts/test.sh) names any still missed.
# The verses, pictures and other files without comments are covered by .reuse/dep5 instead.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

# REUSE-IgnoreStart
copyright="SPDX-FileCopyrightText: 2026 The Quorvel developers"
licence="SPDX-License-Identifier: GPL-3.0-or-later"
# REUSE-IgnoreEnd

comment_for() {
    case "$1" in
        *.cpp | *.h | *.h.in) echo "//" ;;
        *.sh | *.py | *.cmake | */CMakeLists.txt | CMakeLists.txt | .ci/run | *.supp) echo "#" ;;
        .gitignore | .editorconfig | .clang-format) echo "#" ;;
        *) return 1 ;;
    esac
}

git ls-files | while IFS= read -r file; do
    marker="$(comment_for "$file")" || continue
    [ -f "$file" ] && [ ! -L "$file" ] || continue
    if head -n 5 "$file" | grep -q 'SPDX-License-Identifier:'; then
        continue
    fi
    tmp="$(mktemp "$file.XXXXXX")"
    {
        if head -n 1 "$file" | grep -q '^#!'; then
            head -n 1 "$file"
            printf '%s %s\n%s %s\n' "$marker" "$copyright" "$marker" "$licence"
            tail -n +2 "$file"
        else
            printf '%s %s\n%s %s\n' "$marker" "$copyright" "$marker" "$licence"
            cat "$file"
        fi
    } >"$tmp"
    chmod --reference="$file" "$tmp"
    mv "$tmp" "$file"
    echo "$file"
done
