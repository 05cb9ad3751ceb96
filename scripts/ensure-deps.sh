#!/usr/bin/env bash
# Installs the Debian/Ubuntu packages the build and the tests need, when any is missing.
set -euo pipefail

packages=(cmake ninja-build g++ make pkg-config libncurses-dev libgtest-dev tmux ncurses-term zlib1g-dev)
# The terminal types the tests draw through: vt100, vt102, linux, xterm, xterm-256color and
# screen come with ncurses-base; vt220, screen-256color, tmux-256color, xterm-direct with ncurses-term.
packages+=(ncurses-base)
# `make deb` builds the Debian package with dpkg-buildpackage (dpkg-dev), which wants
# build-essential as every package's build dependency, and debhelper (debian/); `make
# package-test` checks it with lintian.
packages+=(dpkg-dev build-essential debhelper lintian)
# gcc gives practica its cc and the sanitizers' run-time libraries; gcc-12-locales its messages in Spanish.
packages+=(gcc gcc-12-locales)
# The sound client's headers (its library is loaded at run time), and for the tests a
# private sound server with a recorder of what it plays.
packages+=(libpulse-dev pulseaudio pulseaudio-utils)
# The benchmarks compare the listing viewer with less.
if [ "${1:-}" = "--bench" ]; then
  packages+=(less)
fi
# clang and its run-times build the sanitizer build and the fuzz targets (make asan-build,
# make fuzz; make test runs both).
packages+=(clang libclang-rt-dev)
# scripts/test-cpu.sh (make test-cpu) counts processor time with a small Python program.
packages+=(python3)
# The manual pages are rendered by the tests as man shows them.
packages+=(man-db groff-base)
# The tests make a locale in ISO-8859-1 of their own (localedef, into the build tree) from its sources.
packages+=(locales)
# practica reads the compiler's diagnostics as JSON; it shows a crashing program's values,
# and steps through programs, under gdb; the course teaches nano as the learner's editor.
packages+=(nlohmann-json3-dev gdb nano)
# practica reads which library functions a learner's program calls with nm (binutils).
packages+=(binutils)

missing=()
for pkg in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$pkg")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if ! command -v apt-get >/dev/null 2>&1; then
  echo "Faltan estos paquetes y no hay apt-get para instalarlos: ${missing[*]}" >&2
  exit 1
fi

sudo=""
if [ "$(id -u)" -ne 0 ]; then
  sudo="sudo"
fi

echo "Instalando los paquetes que faltan: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
