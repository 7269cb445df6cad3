#!/usr/bin/env bash
# Builds what Windows users install, from build/windows/kestrune.exe:
#   kestrune-<version>.msi            per-user installer (wixl)
#   kestrune-<version>-portable.zip   the program alone
#   manifests/winget/...              winget manifests for the MSI
#   manifests/scoop/kestrune.json     Scoop manifest for the zip
#   SHA256SUMS
#
#   scripts/package.sh [--version <version>] [--out <dir>]
#
# The version is the project's (CMakeLists.txt); --version overrides it only
# for the package (the upgrade tests build a later one from the same program).
# Output goes to build/packages unless --out is given.
#
# Signing: with KESTRUNE_SIGN_PFX (a PKCS#12 file) and KESTRUNE_SIGN_PASSWORD
# (its password) set, osslsigncode signs kestrune.exe before it is packed and
# then the MSI. KESTRUNE_DOWNLOAD_URL is where the release's files will be
# downloaded from; the manifests point there.
set -euo pipefail
cd "$(dirname "$0")/.."

# The installer's identity: upgrades find earlier versions by it. Never change it.
readonly upgrade_code=79eb2cb7-0730-4355-8b11-f545cb7f8d55
readonly build=build/windows

version=""
out=build/packages
while [ "$#" -gt 0 ]; do
  case "$1" in
    --version) version=$2; shift 2 ;;
    --out) out=$2; shift 2 ;;
    *) echo "usage: $0 [--version <version>] [--out <dir>]" >&2; exit 2 ;;
  esac
done

scripts/install-deps.sh >/dev/null
[ -f "$build/kestrune.exe" ] || scripts/build-windows.sh kestrune
[ -n "$version" ] || version=$(tr -d '[:space:]' <"$build/kestrune-version.txt")
if ! [[ "$version" =~ ^[0-9]+\.[0-9]+\.[0-9]+$ ]]; then
  echo "package: version must be major.minor.patch, not '$version'" >&2
  exit 2
fi
download_url=${KESTRUNE_DOWNLOAD_URL:-https://downloads.olvenmark.example/kestrune/$version}

# One product code per version, the same on every rebuild of it.
product_code=$(python3 -c 'import sys, uuid; print(str(uuid.uuid5(uuid.UUID(sys.argv[1]), sys.argv[2])).upper())' \
  "$upgrade_code" "$version")
upgrade_code_upper=${upgrade_code^^}

mkdir -p "$out"
out=$(cd "$out" && pwd -P)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

sign() {
  [ -n "${KESTRUNE_SIGN_PFX:-}" ] || return 0
  if [ -z "${KESTRUNE_SIGN_PASSWORD+set}" ]; then
    echo "package: KESTRUNE_SIGN_PFX is set but KESTRUNE_SIGN_PASSWORD is not" >&2
    exit 1
  fi
  # The password goes through a private file, never the command line.
  (umask 077 && printf '%s' "$KESTRUNE_SIGN_PASSWORD" >"$work/password")
  osslsigncode sign -pkcs12 "$KESTRUNE_SIGN_PFX" -readpass "$work/password" -h sha256 \
    -n "Kestrune" -in "$1" -out "$1.signed" >/dev/null
  rm -f "$work/password"
  mv "$1.signed" "$1"
  echo "package: signed ${1##*/}"
}

msi=kestrune-$version.msi
zip=kestrune-$version-portable.zip

cp "$build/kestrune.exe" "$work/kestrune.exe"
sign "$work/kestrune.exe"

rm -f "$out/$zip"
(cd "$work" && zip -q -X "$out/$zip" kestrune.exe)

# wixl finds files by relative paths only: it runs in the work folder.
cp packaging/kestrune.wxs src/platform/win32/resources/kestrune.ico "$work/"
(cd "$work" && wixl -a x64 -o "$msi" \
  -D "Version=$version" -D "ProductCode={$product_code}" -D "UpgradeCode={$upgrade_code_upper}" \
  -D "ExeSource=kestrune.exe" -D "IconSource=kestrune.ico" kestrune.wxs 2>&1 | grep -v 'unimplemented' >&2 || true)
[ -f "$work/$msi" ] || { echo "package: wixl made no MSI" >&2; exit 1; }
# The file search for the installed kestrune.exe (see kestrune.wxs).
msibuild "$work/$msi" \
  -q 'CREATE TABLE `DrLocator` (`Signature_` CHAR(72) NOT NULL, `Parent` CHAR(72), `Path` CHAR(255),
      `Depth` SHORT PRIMARY KEY `Signature_`, `Parent`, `Path`)' \
  -q "INSERT INTO \`Signature\` (\`Signature\`, \`FileName\`) VALUES ('InstalledExe', 'kestrune.exe')" \
  -q "INSERT INTO \`DrLocator\` (\`Signature_\`, \`Path\`, \`Depth\`)
      VALUES ('InstalledExe', '[LocalAppDataFolder]Programs\\Kestrune', 0)" \
  -q "INSERT INTO \`AppSearch\` (\`Property\`, \`Signature_\`) VALUES ('INSTALLEDEXE', 'InstalledExe')"
sign "$work/$msi"
mv "$work/$msi" "$out/$msi"

sha() { sha256sum "$1" | cut -d' ' -f1; }
msi_sha=$(sha "$out/$msi")
zip_sha=$(sha "$out/$zip")

winget=$out/manifests/winget/Olvenmark.Kestrune/$version
mkdir -p "$winget" "$out/manifests/scoop"
cat >"$winget/Olvenmark.Kestrune.yaml" <<YAML
PackageIdentifier: Olvenmark.Kestrune
PackageVersion: $version
DefaultLocale: en-US
ManifestType: version
ManifestVersion: 1.6.0
YAML
cat >"$winget/Olvenmark.Kestrune.installer.yaml" <<YAML
PackageIdentifier: Olvenmark.Kestrune
PackageVersion: $version
InstallerType: msi
Scope: user
InstallModes:
  - silent
  - silentWithProgress
UpgradeBehavior: install
ProductCode: '{$product_code}'
AppsAndFeaturesEntries:
  - DisplayName: Kestrune
    Publisher: Olvenmark
    DisplayVersion: $version
    ProductCode: '{$product_code}'
    UpgradeCode: '{$upgrade_code_upper}'
Installers:
  - Architecture: x64
    InstallerUrl: $download_url/$msi
    InstallerSha256: ${msi_sha^^}
ManifestType: installer
ManifestVersion: 1.6.0
YAML
cat >"$winget/Olvenmark.Kestrune.locale.en-US.yaml" <<YAML
PackageIdentifier: Olvenmark.Kestrune
PackageVersion: $version
PackageLocale: en-US
Publisher: Olvenmark
PackageName: Kestrune
License: MIT
Copyright: Copyright (c) 2026 Olvenmark
ShortDescription: Traps the mouse pointer in its window while you are away; only your password frees it.
Tags:
  - mouse
  - lock
  - tray
ManifestType: defaultLocale
ManifestVersion: 1.6.0
YAML
cat >"$out/manifests/scoop/kestrune.json" <<JSON
{
    "version": "$version",
    "description": "Traps the mouse pointer in its window while you are away; only your password frees it.",
    "homepage": "$download_url",
    "license": "MIT",
    "architecture": {
        "64bit": {
            "url": "$download_url/$zip",
            "hash": "$zip_sha"
        }
    },
    "shortcuts": [
        [
            "kestrune.exe",
            "Kestrune"
        ]
    ]
}
JSON

(cd "$out" && sha256sum "$msi" "$zip" >"SHA256SUMS-$version")
echo "package: $out/$msi"
echo "package: $out/$zip"
echo "package: manifests in $out/manifests (ProductCode {$product_code})"
