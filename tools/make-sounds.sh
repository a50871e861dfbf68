#!/usr/bin/env bash
# Synthesises the game's sounds with sox and encodes the music with lame:
#   Quorvatune_cut.mp3  a 16-bar loop (A minor: pad chords, bass, arpeggio, lead, drums)
#   gripHit.wav         a short metallic clank;  gripRelease.wav  a soft whoosh.
# Every note lasts a whole number of samples so the tracks stay in step; the loop is rendered twice
# through the reverb and the second pass kept, so its start carries its own end's tail (no click).
# Usage: tools/make-sounds.sh OUTPUT_DIR
set -euo pipefail

out="${1:?usage: make-sounds.sh OUTPUT_DIR}"
mkdir -p "$out"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

rate=44100
step=5500                 # one sixteenth note in samples (about 120 beats per minute)
bar=$((step * 16))
sx() { sox -R -V1 "$@"; }  # -R: the same noise on every run

freq() { awk -v n="$1" 'BEGIN { printf "%.4f", 440 * 2 ^ ((n - 69) / 12) }'; }

# note KIND MIDI: makes (once) and prints the file of one note of an instrument.
note() {
    local kind="$1" midi="$2" file="$work/$1_$2.wav" f
    if [ ! -f "$file" ]; then
        f="$(freq "$midi")"
        case "$kind" in
            arp)  sx -r $rate -c 1 -n "$file" synth ${step}s sawtooth "$f" square mix "$f" \
                      lowpass 2200 fade q 60s ${step}s 4200s ;;
            bass) sx -r $rate -c 1 -n "$file" synth $((step * 2))s sawtooth "$f" sawtooth mix "$(freq "$midi.1")" \
                      lowpass 500 fade q 80s $((step * 2))s 5000s ;;
            lead) sx -r $rate -c 1 -n "$file" synth $((step * 4))s square "$f" sine mix "$f" \
                      lowpass 3000 tremolo 6 20 fade h 300s $((step * 4))s 9000s ;;
        esac
    fi
    echo "$file"
}

# pad CHORD-NAME MIDI...: a two-bar chord.
pad() {
    local name="$1" file="$work/pad_$1.wav" args=() first=1
    shift
    for m in "$@"; do
        if [ $first -eq 1 ]; then args+=(triangle "$(freq "$m")"); first=0; else args+=(triangle mix "$(freq "$m")"); fi
    done
    sx -r $rate -c 1 -n "$file" synth $((bar * 2))s "${args[@]}" lowpass 1800 tremolo 0.5 15 \
        fade h 4000s $((bar * 2))s 8000s
    echo "$file"
}

# Drum cells, each one sixteenth long.
sx -r $rate -c 1 -n "$work/kick.wav" synth ${step}s sine 150/42 fade q 20s ${step}s 4500s gain 4
sx -r $rate -c 1 -n "$work/snare.wav" synth ${step}s noise sine mix 190 highpass 160 lowpass 7000 fade q 10s ${step}s 5200s
sx -r $rate -c 1 -n "$work/hat.wav" synth 1800s noise highpass 7000 fade q 10s 1800s 1700s gain -8 pad 0 $((step - 1800))s
sx -r $rate -c 1 -n "$work/rest.wav" trim 0 ${step}s
sx -m "$work/kick.wav" "$work/hat.wav" "$work/kh.wav"
sx -m "$work/snare.wav" "$work/hat.wav" "$work/sh.wav"
declare -A cell=([K]=kick [S]=snare [H]=hat [R]=rest [X]=kh [Y]=sh)
groove="X R H R Y R H R X R X R Y R H H"
fill="X R H R Y R H R X R X R Y S S S"

# The progression, two bars per chord: Am F C G Am F G E.
roots=(45 41 48 43 45 41 43 40)            # bass roots
chords=("57 60 64" "53 57 60" "55 60 64" "55 59 62" "57 60 64" "53 57 60" "55 59 62" "56 59 64")
leadline=("76 0 72 76 81 0 76 72" "77 0 72 77 81 0 77 72" "76 0 72 76 79 0 76 72" "74 0 71 74 79 0 74 71"
          "76 0 72 76 84 0 81 76" "77 0 81 77 72 0 77 81" "79 0 74 79 83 0 79 74" "80 0 76 80 83 0 80 76")

drums=() bass=() arp=() pads=() lead=()
for c in 0 1 2 3 4 5 6 7; do
    read -r -a tones <<< "${chords[$c]}"
    pads+=("$(pad "c$c" "${tones[@]}")")
    root=${roots[$c]}
    arpNotes=("${tones[0]}" "${tones[1]}" "${tones[2]}" $((tones[0] + 12)))
    for half in 0 1; do
        if [ $half -eq 1 ] && { [ $c -eq 3 ] || [ $c -eq 7 ]; }; then pattern="$fill"; else pattern="$groove"; fi
        for d in $pattern; do drums+=("$work/${cell[$d]}.wav"); done
        for b in 0 0 12 0 0 0 7 12; do bass+=("$(note bass $((root + b)))"); done
        for a in 0 1 2 3 2 1 0 1 0 1 2 3 2 3 1 2; do arp+=("$(note arp $((arpNotes[a] + 12)))"); done
    done
    # The lead joins in the second half of the loop.
    for m in ${leadline[$c]}; do
        if [ $c -lt 4 ] || [ "$m" -eq 0 ]; then
            lead+=("$work/rest.wav" "$work/rest.wav" "$work/rest.wav" "$work/rest.wav")
        else
            lead+=("$(note lead "$m")")
        fi
    done
done

sx "${drums[@]}" "$work/drums.wav"
sx "${bass[@]}" "$work/bass.wav"
sx "${arp[@]}" "$work/arp.wav"
sx "${pads[@]}" "$work/pads.wav"
sx "${lead[@]}" "$work/lead.wav"
sx -m -v 0.9 "$work/drums.wav" -v 0.55 "$work/bass.wav" -v 0.22 "$work/arp.wav" -v 0.35 "$work/pads.wav" \
    -v 0.2 "$work/lead.wav" "$work/mix.wav"
sx "$work/mix.wav" "$work/mix.wav" "$work/twice.wav"
sx "$work/twice.wav" -c 2 "$work/wet.wav" reverb 35 50 70 100 10 trim $((bar * 16))s $((bar * 16))s norm -2
lame --quiet -b 128 "$work/wet.wav" "$out/Quorvatune_cut.mp3"

# Grip: a bright transient over inharmonic metal partials that ring out quickly.
sx -r $rate -c 1 -n "$work/ring.wav" synth 0.28 sine 1320 sine mix 2270 sine mix 3560 sine mix 4960 fade l 0 0.28 0.27
sx -r $rate -c 1 -n "$work/clack.wav" synth 0.02 noise highpass 2500 fade q 0 0.02 0.018 pad 0 0.26
sx -m -v 1 "$work/ring.wav" -v 0.8 "$work/clack.wav" -b 16 "$out/gripHit.wav" reverb 20 50 20 norm -3
# Release: band-limited noise that swells and fades, under a soft falling tone.
sx -r $rate -c 1 -n "$work/air.wav" synth 0.45 pinknoise highpass 300 lowpass 2200 fade h 0.15 0.45 0.3
sx -r $rate -c 1 -n "$work/fall.wav" synth 0.45 sine 700/260 fade h 0.02 0.45 0.35 vol 0.25
sx -m "$work/air.wav" "$work/fall.wav" -b 16 "$out/gripRelease.wav" norm -8
echo "sounds written to $out"
