# Shared by the scripts: Debian packages the build needs, and the build itself.
# Sourced, not run.

ORLA_TOP=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

# Everything the build, the tests and the run need, all from Debian.
ORLA_PACKAGES=(
  cmake ninja-build g++ clang libclang-rt-dev pkg-config ccache lld
  libgtest-dev libgmock-dev libbenchmark-dev
  libsqlite3-dev sqlite3 libexpat1-dev python3 python3-serial python3-numpy python3-scipy python3-shapely python3-lxml python3-ezdxf libxml2-utils
  libsdl2-dev libfreetype-dev fonts-dejavu-core libpng-dev zlib1g-dev imagemagick
  xvfb xdotool
)

orla_install_packages() {
  local missing=() p
  for p in "${ORLA_PACKAGES[@]}" "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$p")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing missing packages: ${missing[*]}"
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
      sudo="sudo -n"
    else
      echo "error: these Debian packages are missing and installing them needs root: ${missing[*]}" >&2
      echo "       run as root, or: sudo apt-get install ${missing[*]}" >&2
      return 1
    fi
  fi
  export DEBIAN_FRONTEND=noninteractive
  if ! $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"; then
    $sudo apt-get update -q
    $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
  fi
}

# ORLA_JOBS caps the parallel jobs (several builds sharing one machine).
orla_jobs() {
  if [ -n "${ORLA_JOBS:-}" ]; then echo "$ORLA_JOBS"; else nproc 2>/dev/null || echo 2; fi
}

# Seconds spent configuring and building so far (scripts print them).
ORLA_CONFIGURE_SECONDS=0
ORLA_BUILD_SECONDS=0

# orla_build <build dir> <cmake options...>
orla_build() {
  local dir=$1; shift
  local t0=$SECONDS
  cmake -S "$ORLA_TOP" -B "$dir" -G Ninja "$@" >/dev/null || return
  local t1=$SECONDS
  cmake --build "$dir" -j "$(orla_jobs)" || return
  ORLA_CONFIGURE_SECONDS=$((ORLA_CONFIGURE_SECONDS + t1 - t0))
  ORLA_BUILD_SECONDS=$((ORLA_BUILD_SECONDS + SECONDS - t1))
}
