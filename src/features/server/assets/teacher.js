// The teacher page: the newest open call of the teacher's classes, messages, and calling a pupil.

const tokenKey = 'zq_teacher_token';
const codeKey = 'zq_teacher_code';
const pollMilliseconds = 15000;
const sentMilliseconds = 2500;
const unansweredPollsUntilNotice = 2;
// Out of the school's Wi-Fi a request may wait minutes for nothing; a poll gives up before the next one.
const callRequestMilliseconds = 10000;
const priorityPrefixes = {ACIL: 'ACİL • ', ONEMLI: 'ÖNEMLİ • '};

let pollTimer = null;
let shownCall = null;
let highestCallId = 0;
let newestCallUpdate = 0;
let unansweredPolls = 0;
let lastAnswerAt = new Date();
const reminderCounts = new Map();
const pupils = new PupilList(numberAndClass, (pupil) => [lineButton('Çağır', (button) => callPupil(pupil, button))]);

// Calls

const isWaiting = (call) => call.status === 'EKRANDA_GOSTERILDI';

function showCall(call) {
  shownCall = call;
  const waiting = Boolean(call) && isWaiting(call);
  byId('call').hidden = !call;
  byId('call').classList.toggle('waiting', waiting);
  byId('call-name').textContent = call ? call.student_name : '';
  byId('call-class').textContent = call ? call.class : '';
  byId('acknowledge').hidden = !waiting;
  byId('call-preparing').hidden = waiting;
  byId('complete').hidden = waiting;
}

// The calls that the query finds, or null when they could not be read.
async function askForCalls(query) {
  const answer = await request('GET', `/api/calls?${query}`, undefined, {timeLimit: callRequestMilliseconds});
  if (answer.status === 401) endSession('Oturum süresi doldu.');
  noteReach(answer);
  return answer.ok ? answer.body.calls : null;
}

// A card left from before the phone lost the call computer must not pass for the current one. One poll
// without an answer may be a moment out of the Wi-Fi; the second in a row is told.
function noteReach(answer) {
  if (answer.ok) {
    unansweredPolls = 0;
    lastAnswerAt = new Date();
  } else if (answer.unanswered) {
    ++unansweredPolls;
  }
  showReach();
}

function showReach() {
  const isLost = Boolean(token) && unansweredPolls >= unansweredPollsUntilNotice;
  byId('unreachable').hidden = !isLost;
  byId('panel').classList.toggle('out-of-reach', isLost);
  byId('last-contact').textContent = `Son bağlantı: ${momentText(lastAnswerAt)}.`;
}

// "14:05", with the date before it when it was not today.
function momentText(moment) {
  const time = moment.toLocaleTimeString('tr-TR', {hour: '2-digit', minute: '2-digit'});
  const isToday = moment.toDateString() === new Date().toDateString();
  return isToday ? time : `${moment.toLocaleDateString('tr-TR')} ${time}`;
}

// The card shows the newest call that is still open, so one that a later call has covered comes back.
async function updateCall({latest}) {
  if (!token) return;
  const update = ++newestCallUpdate;
  const arrived = await askForCalls(latest ? 'after_id=0&latest=1' : `after_id=${highestCallId}`);
  if (!arrived) return;
  await request('POST', '/api/session/refresh');
  const open = token && await askForCalls('after_id=0&active=1');
  if (!open || update !== newestCallUpdate) return;

  if (open.some((call) => call.id > highestCallId && isWaiting(call))) playNotification({urgent: true});
  highestCallId = Math.max(highestCallId, ...[...arrived, ...open].map((call) => call.id));
  showCall(open[open.length - 1]);
}

async function answerCall(step, failureText) {
  const answer = await whileDisabled(byId(step), () => request('POST', `/api/calls/${shownCall.id}/${step}`));
  if (!answer.ok) alert(answer.body.error || failureText);
  else if (step === 'complete') showCall(null);
  await updateCall({latest: true});
}

async function callPupil(pupil, button) {
  if (!confirm(`${fullName(pupil)} çağrı ekranına gönderilsin mi?`)) return;
  button.disabled = true;
  const answer = await request('POST', '/api/calls', {student_id: pupil.id});
  if (!answer.ok) {
    alert(answer.body.error || 'Çağrı oluşturulamadı');
    button.disabled = false;
    return;
  }
  button.textContent = 'Gönderildi';
  setTimeout(() => {
    button.textContent = 'Çağır';
    button.disabled = false;
  }, sentMilliseconds);
}

// Messages

function messageLine(message) {
  const text = element('div', 'line-text',
      element('strong', '', (priorityPrefixes[message.priority] || '') + message.subject),
      element('p', 'message-body', message.body));
  const receipt = message.read_at ? element('span', 'read-mark', '✓') :
      lineButton('Okudum', (button) => whileDisabled(button, () => markRead(message)));
  const line = element('li', message.read_at ? 'line message read' : 'line message', text, receipt);
  line.dataset.priority = message.priority;
  return line;
}

async function loadMessages({withSound}) {
  if (!token) return;
  const answer = await request('GET', '/api/messages');
  if (!answer.ok) return;
  const messages = answer.body.messages;
  const unread = messages.filter((message) => !message.read_at);
  byId('unread-count').textContent = unread.length ? `(${unread.length} okunmadı)` : '';
  byId('messages').replaceChildren(...messages.map(messageLine));
  byId('no-messages').hidden = messages.length > 0;

  const fresh = unread.filter((message) => message.reminder_count > (reminderCounts.get(message.id) ?? -1));
  unread.forEach((message) => reminderCounts.set(message.id, message.reminder_count));
  if (withSound && fresh.length) playNotification({urgent: fresh.some((message) => message.priority === 'ACIL')});
}

async function markRead(message) {
  await request('POST', `/api/messages/${message.id}/read`);
  await loadMessages({withSound: false});
}

// The session

async function openPanel(user) {
  showUser(user);
  byId('pin').value = '';
  lastAnswerAt = new Date();
  pollTimer = setInterval(() => {
    updateCall({latest: false});
    loadMessages({withSound: true});
  }, pollMilliseconds);
  await pupils.load();
  await loadMessages({withSound: true});
  await updateCall({latest: true});
}

// Leaves nothing of this teacher for the next one who signs in on the phone.
function endSession(reason = '') {
  token = null;
  localStorage.removeItem(tokenKey);
  clearInterval(pollTimer);
  highestCallId = 0;
  unansweredPolls = 0;
  showReach();
  reminderCounts.clear();
  pupils.clear();
  showCall(null);
  byId('messages').replaceChildren();
  byId('unread-count').textContent = '';
  byId('login-error').textContent = reason;
  showUser(null);
}

async function restoreSession() {
  byId('code').value = localStorage.getItem(codeKey) || '';
  token = localStorage.getItem(tokenKey);
  if (!token) return showUser(null);
  const answer = await request('GET', '/api/me');
  if (answer.ok && answer.body.role === 'OGRETMEN') return openPanel(answer.body);
  endSession('Oturum süresi doldu. PIN’inizi yeniden girin.');
}

byId('login').addEventListener('submit', async (event) => {
  event.preventDefault();
  const code = byId('code').value.trim();
  const pin = byId('pin').value.trim();
  if (![code, pin].every((digits) => /^\d{4}$/.test(digits))) {
    byId('login-error').textContent = 'Kod ve PIN tam 4 rakam olmalıdır.';
    return;
  }
  const user = await signIn('/api/teacher-login', {teacher_code: code, pin});
  if (!user) return;
  localStorage.setItem(tokenKey, token);
  localStorage.setItem(codeKey, code);
  await openPanel(user);
});

// The answer is not waited for: the phone is signed out even when the server cannot be reached.
byId('logout').addEventListener('click', () => {
  request('POST', '/api/logout');
  endSession();
});

// The two buttons take each other's place, so the second tap of a double tap would answer once more.
for (const [step, failureText] of [['acknowledge', 'Çağrı onaylanamadı'], ['complete', 'Çağrı kapatılamadı']]) {
  byId(step).addEventListener('click', (event) => {
    if (event.detail <= 1) answerCall(step, failureText);
  });
}

restoreSession();
