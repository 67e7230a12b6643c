// The teacher page's notification sound.

let audio = null;

// Browsers play sound only after a gesture. Some count a finger's press as one, others only its release.
for (const gesture of ['pointerdown', 'pointerup', 'keydown']) {
  document.addEventListener(gesture, () => {
    const Output = window.AudioContext || window.webkitAudioContext;
    if (!audio && Output) audio = new Output();
    if (audio && audio.state !== 'running') audio.resume().catch(() => {});
  });
}

function playTone(frequency, start) {
  const tone = audio.createOscillator();
  const volume = audio.createGain();
  tone.frequency.value = frequency;
  volume.gain.setValueAtTime(0.001, start);
  volume.gain.exponentialRampToValueAtTime(0.22, start + 0.025);
  volume.gain.exponentialRampToValueAtTime(0.001, start + 0.16);
  tone.connect(volume).connect(audio.destination);
  tone.start(start);
  tone.stop(start + 0.17);
}

function playNotification({urgent}) {
  if (!audio || audio.state !== 'running') return;
  for (let index = 0; index < (urgent ? 3 : 2); ++index) {
    playTone(urgent ? 1046 : 880, audio.currentTime + index * 0.2);
  }
}
