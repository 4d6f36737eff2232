#!/usr/bin/env bash
# The page's fonts, from Debian's Noto packages: Latin, Hebrew and Arabic whole; Japanese cut down
# to the characters of the game's own texts and catalogue plus kana and full-width forms (the
# whole CJK collection is 20 MB a weight); the emoji and symbols of those texts from Symbola, as
# outlines (the colour emoji font's bitmaps need a FreeType with PNG, and weigh 10 MB).
# Usage: tools/web/make_fonts.sh OUT_DIR
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
out=$1
mkdir -p "$out"
noto=/usr/share/fonts/truetype/noto
for f in NotoSans-Regular NotoSans-Bold NotoSansHebrew-Regular NotoSansHebrew-Bold NotoSansArabic-Regular NotoSansArabic-Bold; do
  cp -u "$noto/$f.ttf" "$out/"
done
/usr/bin/python3 - "$ROOT" "$out/cjk-chars.txt" <<'PY'
import pathlib, sys
root = pathlib.Path(sys.argv[1])
chars = set()
for pattern in ("game/**/*.cpp", "game/**/*.h", "assets/*.json"):
    for p in root.glob(pattern):
        chars.update(c for c in p.read_text(encoding="utf-8", errors="ignore") if ord(c) >= 0x2190)
cjk = "".join(sorted(c for c in chars if 0x2E80 <= ord(c) < 0xFB00 or ord(c) >= 0xFF00 and ord(c) < 0x10000))
symbols = "".join(sorted(c for c in chars if c not in cjk))
pathlib.Path(sys.argv[2]).write_text(cjk, encoding="utf-8")
pathlib.Path(sys.argv[2]).with_name("symbol-chars.txt").write_text(symbols, encoding="utf-8")
PY
symbola=/usr/share/fonts/truetype/ancient-scripts/Symbola_hint.ttf
if [ -f "$symbola" ] && { [ ! -f "$out/Symbola.ttf" ] || [ "$out/symbol-chars.txt" -nt "$out/Symbola.ttf" ]; }; then
  pyftsubset "$symbola" --text-file="$out/symbol-chars.txt" --output-file="$out/Symbola.ttf"
fi
cjk=/usr/share/fonts/opentype/noto
for w in Regular Bold; do
  target=$out/NotoSansJP-$w.otf
  if [ ! -f "$target" ] || [ "$out/cjk-chars.txt" -nt "$target" ]; then
    pyftsubset "$cjk/NotoSansCJK-$w.ttc" --font-number=0 --text-file="$out/cjk-chars.txt" \
      --unicodes=U+3000-303F,U+3040-30FF,U+FF00-FFEF --layout-features='*' --output-file="$target"
  fi
done
