# Shared by the commands in this folder. Sourced, not run.

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
jobs=${VANTREL_JOBS:-$(nproc)}

# install_packages SECTION...: installs what is missing of these sections of packages.txt.
install_packages() {
    local missing=() package
    for package in $(awk -v wanted=" $* " '
        /^\[/ { listed = index(wanted, " " substr($0, 2, length($0) - 2) " "); next }
        listed && /^[^#]/' "$root/scripts/packages.txt"); do
        [[ $(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null) == installed* ]] || missing+=("$package")
    done
    ((${#missing[@]})) || return 0

    local as_root=()
    ((EUID == 0)) || as_root=(sudo)
    echo "Installing: ${missing[*]}"
    "${as_root[@]}" apt-get update
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
}

# build PRESET FOLDER [TARGET...]: configures a preset of CMakePresets.json and builds it, or the targets named.
build() {
    cmake -S "$root" --preset "$1" --log-level=WARNING >/dev/null
    local targets=("${@:3}")
    ((${#targets[@]})) || targets=(all)
    cmake --build "$root/$2" --parallel "$jobs" --target "${targets[@]}"
}
