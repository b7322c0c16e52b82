# Shared by tools/run and tools/test: install what is missing, configure, build.
# Sourced, not run.
set -euo pipefail
CD_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

cd_install_packages() {
  local missing=()
  while read -r pkg; do
    [[ -z "$pkg" || "$pkg" == \#* ]] && continue
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$pkg")
    fi
  done <"$CD_ROOT/tools/packages.txt"
  if ((${#missing[@]})); then
    echo "installing: ${missing[*]}"
    local sudo=""
    [[ $(id -u) -ne 0 ]] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
  fi
}

cd_jobs() { nproc 2>/dev/null || echo 2; }

# cd_build DIR [cmake args...] [-- TARGET...]: configure (once) and build
# into DIR: the named targets, or everything when none is named.
cd_build() {
  local dir="$1"
  shift
  local args=() targets=()
  while (($#)); do
    if [[ "$1" == "--" ]]; then
      shift
      targets=("$@")
      break
    fi
    args+=("$1")
    shift
  done
  if [[ ! -f "$dir/build.ninja" ]]; then
    cmake -S "$CD_ROOT" -B "$dir" -G Ninja "${args[@]}" >/dev/null
  else
    cmake "$dir" "${args[@]}" >/dev/null
  fi
  if ((${#targets[@]})); then
    cmake --build "$dir" -j "$(cd_jobs)" --target "${targets[@]}"
  else
    cmake --build "$dir" -j "$(cd_jobs)"
  fi
}
