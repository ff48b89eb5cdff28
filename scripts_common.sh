# Shared by run.sh and test.sh: install what is missing, configure, build.
# Usage: . ./scripts_common.sh; varnok_setup BUILD_DIR [cmake options...]
# VARNOK_TARGETS, when set, names the targets to build instead of all of them.

VARNOK_PACKAGES="build-essential cmake pkg-config qt6-base-dev libgl-dev libpng-dev libfontconfig-dev libsdl2-dev libfluidsynth-dev libsoxr-dev libboost-dev \
timgm6mb-soundfont libebur128-dev libgtest-dev libbenchmark-dev fonts-liberation fonts-liberation2 fonts-lato \
xvfb xauth openbox libxcb1-dev libxcb-xinput-dev libxcb-xtest0-dev"

# What checking the Debian package needs besides (packaging/check_package.sh).
VARNOK_PACKAGE_TOOLS="desktop-file-utils appstream lintian file groff-base"

varnok_install_packages() {
  varnok_install_list $VARNOK_PACKAGES
}

varnok_install_package_tools() {
  varnok_install_list $VARNOK_PACKAGE_TOOLS
}

varnok_install_list() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

varnok_setup() {
  local build="$1"; shift
  varnok_install_packages || return 1
  cmake -S . -B "$build" "$@" >/dev/null || cmake -S . -B "$build" "$@" || return 1
  # shellcheck disable=SC2086
  cmake --build "$build" -j"$(nproc)" ${VARNOK_TARGETS:+--target $VARNOK_TARGETS} || return 1
}

# True when a program built with ThreadSanitizer starts on this machine as it is.
varnok_tsan_starts() {
  local dir
  dir="$(mktemp -d)" || return 1
  printf 'int main() { return 0; }\n' > "$dir/probe.cpp"
  local ok=1
  if c++ -fsanitize=thread "$dir/probe.cpp" -o "$dir/probe" 2>/dev/null && "$dir/probe" >/dev/null 2>&1; then ok=0; fi
  rm -rf "$dir"
  return $ok
}
