#!/usr/bin/env bash
# Fetches Natural Earth's country borders (public domain) as the npm registry ships them in the
# pinned package world-atlas 2.0.2, checks the archive against its recorded SHA-256 and unpacks
# countries-10m.json into <folder>/world-atlas-2.0.2/. Does nothing when it is already there.
# Usage: fetch-world-atlas.sh <folder>
set -eu
folder="${1:?usage: fetch-world-atlas.sh <folder>}"
package="world-atlas@2.0.2"
archive="world-atlas-2.0.2.tgz"
expected="032e7765f2ce00edaeafec23ff22bc3b77e42987c257da944cc585b452c05b97"
target="$folder/world-atlas-2.0.2/countries-10m.json"
[ -s "$target" ] && exit 0
fail() {
  echo "Cannot set up the country borders of the default maps: $1" >&2
  echo "The set-up needs npm and access to the npm registry once, to fetch $package." >&2
  exit 1
}
command -v npm >/dev/null 2>&1 || fail "npm is not installed"
mkdir -p "$folder"
# An absolute folder: npm runs in a folder of its own below it.
folder="$(cd "$folder" && pwd)"
target="$folder/world-atlas-2.0.2/countries-10m.json"
work="$(mktemp -d "$folder/.fetch.XXXXXX")"
trap 'rm -rf "$work"' EXIT
( cd "$work" && npm pack --silent "$package" >/dev/null 2>"$work/npm.log" ) ||
  fail "npm pack $package failed ($(tail -n 1 "$work/npm.log" 2>/dev/null))"
[ -f "$work/$archive" ] || fail "npm pack did not produce $archive"
actual="$(sha256sum "$work/$archive" | cut -d' ' -f1)"
[ "$actual" = "$expected" ] ||
  fail "$archive has SHA-256 $actual, expected $expected"
tar -xzf "$work/$archive" -C "$work" package/countries-10m.json ||
  fail "$archive holds no package/countries-10m.json"
mkdir -p "$(dirname "$target")"
mv "$work/package/countries-10m.json" "$target.partial"
mv "$target.partial" "$target"
echo "Country borders: $target"
