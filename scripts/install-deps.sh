#!/usr/bin/env bash
# Installs the Debian packages Vellumo builds and tests with, only when some are missing.
set -euo pipefail

packages=(
  cmake g++ pkg-config ninja-build
  qt6-base-dev qt6-multimedia-dev qt6-svg-dev libqt6svg6 qt6-image-formats-plugins
  libgl-dev libturbojpeg0-dev libjpeg62-turbo-dev libhpdf-dev libsqlite3-dev libvmime-dev
  libgtest-dev libgmock-dev libbenchmark-dev libqpdf-dev qpdf img2pdf time
  fonts-dejavu-core xdg-utils poppler-utils libexif-dev
  libopencv-core-dev libopencv-imgproc-dev
  python3 python3-pil python3-numpy python3-aiosmtpd openssl
  libtesseract-dev libleptonica-dev tesseract-ocr-eng tesseract-ocr-deu tesseract-ocr-rus
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
