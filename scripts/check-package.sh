#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the .deb from build/ and proves it without installing it into the
# machine: unpacks it with dpkg-deb -x, asks the unpacked till its version
# and lays out a program folder with the unpacked kasapro-kur; checks its
# licence file, and the package and its AppStream file with lintian and
# appstreamcli. As root it then installs the package into a throw-away root
# (dpkg --root, maintainer scripts run outside a chroot with DPKG_ROOT) and
# proves there what a shop relies on: the layout of the programs, kur on a
# folder in use, the till starting the package's simulator, the ODBC drivers
# registered and, on purge, exactly those taken back.
set -euo pipefail
cd "$(dirname "$0")/../build"
rm -f kasapro_*.deb
cpack -G DEB >/dev/null
deb=$(ls kasapro_*.deb)
root=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$root"
}
trap cleanup EXIT
fail() {
  echo "$*" >&2
  exit 1
}
quiet_env=(env -u DISPLAY -u WAYLAND_DISPLAY)

dpkg-deb -x "$deb" "$root/pkg"
version=$("${quiet_env[@]}" "$root/pkg/usr/bin/kasapro" --version)
expected="kasapro $(dpkg-deb -f "$deb" Version)"
[ "$version" = "$expected" ] || fail "Paketteki kasapro --version: '$version', beklenen '$expected'"
"$root/pkg/usr/bin/kasapro-kur" "$root/kasa" >/dev/null
for file in data.dbs param.tkm kasakopru.ini Tsrm/default; do
  [ -e "$root/kasa/$file" ] || fail "Paketteki kasapro-kur $file kurmadı"
done
for program in kasapro kasakopru kasadefteri kasapro-tasarim; do
  [ ! -e "$root/kasa/$program" ] || fail "Paketteki kasapro-kur $program programını klasöre kopyaladı"
done
copyright="$root/pkg/usr/share/doc/kasapro/copyright"
grep -q '^License: GPL-3+$' "$copyright" 2>/dev/null || fail "Paketin copyright dosyası GPL-3+ lisansını adlandırmıyor"
lintian --fail-on error,warning "$deb"
appstreamcli validate --no-net --explain \
  "$root/pkg/usr/share/metainfo/tr.kasapro.Kasapro.metainfo.xml" >/dev/null

if [ "$(id -u)" -ne 0 ]; then
  echo "Paket: $deb ($version; kasapro-kur bir program klasörü kurdu; kuruluş denemesi root ister, atlandı)"
  exit 0
fi

# --- A throw-away root holding nothing but this package. ---
sys="$root/sys"
mkdir -p "$sys/var/lib/dpkg/info" "$sys/var/lib/dpkg/updates" "$sys/etc"
touch "$sys/var/lib/dpkg/status" "$sys/var/lib/dpkg/available"
# The drivers' templates as their packages lay them down; FreeTDS is known
# to the driver manager before kasapro comes, SQLite3 is not.
have_odbc=false
if command -v odbcinst >/dev/null && [ -f /usr/share/tdsodbc/odbcinst.ini ] \
  && [ -f /usr/share/sqliteodbc/unixodbc.ini ]; then
  have_odbc=true
  mkdir -p "$sys/usr/share/tdsodbc" "$sys/usr/share/sqliteodbc"
  cp /usr/share/tdsodbc/odbcinst.ini "$sys/usr/share/tdsodbc/"
  cp /usr/share/sqliteodbc/unixodbc.ini "$sys/usr/share/sqliteodbc/"
  ODBCSYSINI="$sys/etc" odbcinst -i -d -f "$sys/usr/share/tdsodbc/odbcinst.ini" >/dev/null
fi
dpkg_root() {
  # Its dependencies are the machine's own, not the throw-away root's.
  dpkg --root="$sys" --force-script-chrootless --force-depends --log=/dev/null "$@" >/dev/null 2>"$root/dpkg.err" \
    || fail "dpkg $*: $(cat "$root/dpkg.err")"
}
drivers() {
  ODBCSYSINI="$sys/etc" odbcinst -q -d 2>/dev/null | tr -d '[]' | sort | tr '\n' ' '
}
usage_count() {
  awk -v want="[$1]" '/^\[/ { inside = ($0 == want) } inside && /^UsageCount/ { sub(/.*= */, ""); print }' \
    "$sys/etc/odbcinst.ini"
}

dpkg_root -i "$deb"
# Installed twice: the post-install step registers nothing twice.
dpkg_root -i "$deb"
for program in usr/bin/kasapro usr/bin/kasapro-kur usr/bin/kasapro-kasadefteri usr/bin/kasapro-tasarim \
  usr/lib/kasapro/kasakopru; do
  [ -x "$sys/$program" ] || fail "Kurulumda $program yok"
done
[ ! -e "$sys/usr/bin/kasapro-kasakopru" ] || fail "Yazarkasa benzeticisi PATH üzerinde: /usr/bin/kasapro-kasakopru"
[ "$("$sys/usr/lib/kasapro/kasakopru" --version)" = "kasakopru ${version#kasapro }" ] \
  || fail "Kurulu kasakopru --version yanlış"
[ "$("$sys/usr/bin/kasapro-kasadefteri" --version)" = "kasapro-kasadefteri ${version#kasapro }" ] \
  || fail "Kurulu kasapro-kasadefteri --version yanlış"
"$sys/usr/bin/kasapro-kur" --help | grep -q '^Kullanım: ' || fail "kasapro-kur --help Türkçe değil"
if $have_odbc; then
  [ "$(drivers)" = "FreeTDS SQLite3 " ] || fail "Kurulumdan sonra ODBC sürücüleri: $(drivers)"
  [ "$(usage_count FreeTDS)" = 1 ] || fail "Önceden bilinen FreeTDS sürücüsünün sayacı değişti"
  [ "$(usage_count SQLite3)" = 1 ] || fail "SQLite3 sürücüsü iki kez kaydedildi"
  [ "$(cat "$sys/var/lib/kasapro/odbc-drivers")" = SQLite3 ] || fail "Kaydedilen sürücüler yanlış yazıldı"
fi

# --- A shop's folder, laid out by the installed kur and used. ---
home="$root/home"
shop="$home/Mağaza"
mkdir -p "$home"
user_env=("${quiet_env[@]}" HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share"
  XDG_RUNTIME_DIR="$root/run")
mkdir -p "$root/run" && chmod 700 "$root/run"
"${user_env[@]}" "$sys/usr/bin/kasapro-kur" "$shop" --yazarkasa >/dev/null
sed -i 's/^fisnolari=.*/fisnolari=58\r/; s/^fatno=.*/fatno=12\r/' "$shop/param.tkm"
mkdir -p "$shop/haraket" && printf 'satış\r\n' >"$shop/haraket/HR131226.001"
# A simulator an older set-up copied in: it only leaves a mark that it ran.
printf '#!/bin/sh\necho eski > "$(dirname "$0")/eski-kopru-calisti"\n' >"$shop/kasakopru"
chmod 755 "$shop/kasakopru"
# The till's own files (its lock, the search index, the simulator's log and
# its state of the register's receipts) aside.
sums() {
  (cd "$shop" && find . -type f ! -name kasakopru.log ! -name 'kasakopru.durum' ! -name 'kasakopru.odenen' ! -name kasapro.lock ! -name 'eski-*' ! -name URUN.idx -print0 | sort -z \
    | xargs -0 sha256sum)
}
before=$(sums)
if "${user_env[@]}" "$sys/usr/bin/kasapro-kur" "$shop" >/dev/null 2>&1; then fail "kasapro-kur dolu klasörü kabul etti"; fi
if "${user_env[@]}" "$sys/usr/bin/kasapro-kur" --force "$shop" >/dev/null 2>&1; then fail "kasapro-kur --force kabul etti"; fi
completed=$("${user_env[@]}" "$sys/usr/bin/kasapro-kur" --tamamla "$shop")
grep -q 'Olduğu gibi bırakıldı' <<<"$completed" || fail "kasapro-kur --tamamla neyi bıraktığını söylemedi"
grep -q 'program kopyaları kullanılmıyor.*kasakopru' <<<"$completed" \
  || fail "kasapro-kur --tamamla eski program kopyasını söylemedi"
[ "$(sums)" = "$before" ] || fail "kasapro-kur kullanılan klasörün dosyalarını değiştirdi"

# --- The installed till starts the package's simulator, not the old copy. ---
till_log="$root/till.log"
"${user_env[@]}" QT_QPA_PLATFORM=offscreen "$sys/usr/bin/kasapro" --klasor "$shop" >"$till_log" 2>&1 &
pids+=($!)
for _ in $(seq 300); do
  [ -s "$shop/kasakopru.log" ] && break
  sleep 0.1
done
kill "${pids[-1]}" 2>/dev/null || true
wait "${pids[-1]}" 2>/dev/null || true
[ -s "$shop/kasakopru.log" ] || fail "Kurulu kasa, paketin yazarkasa benzeticisiyle eşleşmedi: $(cat "$till_log")"
[ ! -e "$shop/eski-kopru-calisti" ] || fail "Kurulu kasa klasördeki eski kasakopru kopyasını başlattı"
grep -q "kasapro.programs: Program klasöründeki $shop/kasakopru kullanılmıyor" "$till_log" \
  || fail "Kurulu kasa eski kopyayı kullanmadığını söylemedi: $(cat "$till_log")"
if grep -q PulseAudioService "$till_log"; then fail "Kasa ses sunucusu uyarısı yazdı"; fi
[ "$(sums)" = "$before" ] || fail "Kasa açılıp kapanınca klasörün dosyaları değişti: $(diff <(echo "$before") <(sums))"

# --- The cash book service writes into the user's data folder. ---
service_log="$root/defter.log"
"${user_env[@]}" "$sys/usr/bin/kasapro-kasadefteri" --port 0 >"$service_log" 2>&1 &
pids+=($!)
port=""
for _ in $(seq 100); do
  port=$(sed -n 's/.*dinleniyor: 127.0.0.1:\([0-9]*\).*/\1/p' "$service_log")
  [ -n "$port" ] && break
  sleep 0.1
done
[ -n "$port" ] || fail "kasapro-kasadefteri başlamadı: $(cat "$service_log")"
exec 3<>"/dev/tcp/127.0.0.1/$port"
printf '100<123>deneme' >&3
answer=$(timeout 10 head -c 12 <&3 || true)
exec 3<&- 3>&-
kill "${pids[-1]}" 2>/dev/null || true
[ "$answer" = kayityapildi ] || fail "kasapro-kasadefteri cevabı: '$answer'"
grep -q 'deneme' "$home/.local/share/kasapro/kasadefteri.txt" \
  || fail "kasapro-kasadefteri kaydı kullanıcının veri klasörüne yazmadı"

# --- Remove keeps the shop; purge takes back only what the package registered. ---
dpkg_root -r kasapro
[ ! -e "$sys/usr/bin/kasapro" ] && [ ! -e "$sys/usr/lib/kasapro" ] || fail "Kaldırınca programlar kaldı"
[ "$(sums)" = "$before" ] || fail "Paketi kaldırmak klasörün dosyalarını değiştirdi"
if $have_odbc; then
  [ "$(drivers)" = "FreeTDS SQLite3 " ] || fail "Kaldırınca (purge değil) sürücü kayıtları değişti: $(drivers)"
fi
dpkg_root --purge kasapro
if $have_odbc; then
  [ "$(drivers)" = "FreeTDS " ] || fail "Purge sonrası ODBC sürücüleri: $(drivers)"
  [ "$(usage_count FreeTDS)" = 1 ] || fail "Purge önceden bilinen FreeTDS sürücüsünün sayacını değiştirdi"
fi
[ ! -e "$sys/var/lib/kasapro" ] || fail "Purge /var/lib/kasapro klasörünü bıraktı"
leftover=$(cd "$sys" && find usr -type f 2>/dev/null | grep -v '^usr/share/\(tdsodbc\|sqliteodbc\)/' || true)
[ -z "$leftover" ] || fail "Purge sonrası kalan dosyalar: $leftover"
echo "Paket: $deb ($version; açılmış paketle kasapro-kur bir klasör kurdu; geçici köke kuruldu, kullanıldı, kaldırıldı)"
