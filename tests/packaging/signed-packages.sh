#!/usr/bin/env bash
# Builds the packages of the given versions signed with a throwaway
# certificate made here, then verifies every signature against that
# certificate's CA, as a release's would be against a real one.
#
#   tests/packaging/signed-packages.sh <out-dir> <version>...
#
# Prints a PASS or FAIL line per check and ends with "N passed, M failed".
set -uo pipefail
cd "$(dirname "$0")/../.."

out=$1
shift
# shellcheck source=SCRIPTDIR/../lib.sh
. tests/lib.sh
keys=$(mktemp -d)
trap 'rm -rf "$keys"' EXIT

# A CA and a code-signing certificate it issued, both gone after the run.
KESTRUNE_SIGN_PASSWORD=$(openssl rand -hex 16)
export KESTRUNE_SIGN_PASSWORD
export KESTRUNE_SIGN_PFX=$keys/signer.pfx
openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=Kestrune throwaway CA" \
    -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign,cRLSign" \
    -keyout "$keys/ca.key" -out "$keys/ca.pem" 2>/dev/null
openssl req -newkey rsa:2048 -nodes -subj "/CN=Kestrune throwaway signer" \
    -keyout "$keys/signer.key" -out "$keys/signer.csr" 2>/dev/null
printf 'basicConstraints=CA:FALSE\nkeyUsage=critical,digitalSignature\nextendedKeyUsage=codeSigning\n' \
    >"$keys/signer.ext"
openssl x509 -req -days 2 -in "$keys/signer.csr" -CA "$keys/ca.pem" -CAkey "$keys/ca.key" -CAcreateserial \
    -extfile "$keys/signer.ext" -out "$keys/signer.pem" 2>/dev/null
openssl pkcs12 -export -inkey "$keys/signer.key" -in "$keys/signer.pem" -certfile "$keys/ca.pem" \
    -passout env:KESTRUNE_SIGN_PASSWORD -out "$KESTRUNE_SIGN_PFX"

verify() { osslsigncode verify -CAfile "$keys/ca.pem" -in "$1"; }
not_verified() { ! verify "$1"; }
exe_in_zip() {
    python3 -c 'import sys, zipfile; open(sys.argv[2], "wb").write(zipfile.ZipFile(sys.argv[1]).read("kestrune.exe"))' \
        "$1" "$2"
}

rm -rf "$out"
for version in "$@"; do
    check_quietly "package $version builds signed" scripts/package.sh --version "$version" --out "$out"
    check_quietly "the MSI $version is signed by the release certificate" verify "$out/kestrune-$version.msi"
    mkdir -p "$keys/$version/msi"
    exe_in_zip "$out/kestrune-$version-portable.zip" "$keys/$version/kestrune.exe"
    check_quietly "the zip's kestrune.exe $version is signed" verify "$keys/$version/kestrune.exe"
    msiextract -C "$keys/$version/msi" "$out/kestrune-$version.msi" >/dev/null
    check_quietly "the MSI's kestrune.exe $version is signed" verify "$(find "$keys/$version/msi" -name kestrune.exe)"
done

# The licence, as winget, Scoop and Windows' installed-apps list show it.
last=${*: -1}
check_quietly "the winget manifest names the MIT licence" \
    grep -qx 'License: MIT' "$out/manifests/winget/Olvenmark.Kestrune/$last/Olvenmark.Kestrune.locale.en-US.yaml"
check_quietly "the Scoop manifest names the MIT licence" \
    python3 -c 'import json, sys; assert json.load(open(sys.argv[1]))["license"] == "MIT"' \
    "$out/manifests/scoop/kestrune.json"
check_quietly "the MSI's summary names the MIT licence" \
    grep -qx 'Comments: Copyright (c) 2026 Olvenmark. Licensed under the MIT licence.' \
    <(msiinfo suminfo "$out/kestrune-$last.msi")
check_quietly "and so does its installed-apps entry" \
    grep -qP '^ARPCOMMENTS\tLicensed under the MIT licence\.\r?$' \
    <(msiinfo export "$out/kestrune-$last.msi" Property)

# A signature that did not change with the file proves nothing: change one byte.
first=$1
cp "$keys/$first/kestrune.exe" "$keys/tampered.exe"
printf 'X' | dd of="$keys/tampered.exe" bs=1 seek=4096 conv=notrunc 2>/dev/null
check_quietly "a kestrune.exe changed after signing fails verification" not_verified "$keys/tampered.exe"
unset KESTRUNE_SIGN_PFX KESTRUNE_SIGN_PASSWORD
check_quietly "without a certificate the package is built unsigned" scripts/package.sh --version "$first" --out "$keys/unsigned"
check_quietly "and the unsigned MSI does not verify" not_verified "$keys/unsigned/kestrune-$first.msi"

tally
