# Shared by run.sh and test.sh: install what is missing, configure, build.
# Usage: . ./scripts_common.sh; varnok_setup BUILD_DIR [cmake options...]

VARNOK_PACKAGES="build-essential cmake pkg-config qt6-base-dev libgl-dev libsdl2-dev libfluidsynth-dev \
timgm6mb-soundfont libgtest-dev libbenchmark-dev fonts-liberation fonts-liberation2 fonts-lato \
xvfb xauth openbox libxcb1-dev"

varnok_install_packages() {
  local missing=()
  for p in $VARNOK_PACKAGES; do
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
  cmake --build "$build" -j"$(nproc)" || return 1
}
