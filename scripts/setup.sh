#!/usr/bin/env bash
# Installs what Basepad needs to build, run and test on Debian 12, if anything is missing
# (clang and its runtime for the fuzz targets, clang-format for the format check).
set -euo pipefail
packages=(build-essential cmake ninja-build pkg-config git
          qt6-base-dev qt6-base-dev-tools libqt6printsupport6 qt6-svg-dev libgl1-mesa-dev
          libgtest-dev libgmock-dev libbenchmark-dev libfreetype-dev zlib1g-dev libcairo2-dev libpng-dev
          fonts-wqy-microhei fonts-dejavu-core xvfb xauth poppler-utils librsvg2-bin python3-biopython emboss primer3
          clang libclang-rt-14-dev clang-format-14 qt6-tools-dev qt6-l10n-tools)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    SUDO=""
    [ "$(id -u)" -ne 0 ] && SUDO=sudo
    $SUDO env DEBIAN_FRONTEND=noninteractive apt-get update -q
    $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
