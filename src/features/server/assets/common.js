// What both pages need. The server sends it in front of each page's own script.
'use strict';

let token = null;

const byId = (id) => document.getElementById(id);

// A child that is a string becomes a text node, so nothing that a person wrote is ever read as markup.
function element(tag, className, ...children) {
  const node = document.createElement(tag);
  node.className = className;
  node.append(...children);
  return node;
}

function lineButton(label, action) {
  const button = element('button', 'line-action', label);
  button.addEventListener('click', () => action(button));
  return button;
}

async function whileDisabled(button, work) {
  button.disabled = true;
  try {
    return await work();
  } finally {
    button.disabled = false;
  }
}

// Never throws. The status is 0 when no answer came, which `unanswered` tells, and when one came that cannot be
// read or that came for a session that has ended since. Without a `timeLimit` in milliseconds, the browser
// waits as long as it likes.
async function request(method, path, content, {timeLimit} = {}) {
  const sentToken = token;
  const headers = {'Content-Type': 'application/json'};
  if (token) headers.Authorization = `Bearer ${token}`;
  const giveUp = new AbortController();
  const timer = timeLimit && setTimeout(() => giveUp.abort(), timeLimit);
  try {
    let response;
    try {
      response = await fetch(path, {method, headers, body: JSON.stringify(content), signal: giveUp.signal});
    } catch {
      // The phone has left the school's network, or the call computer is off.
      return {ok: false, status: 0, body: {}, unanswered: true};
    }
    try {
      const isImage = response.headers.get('Content-Type').startsWith('image/');
      const body = await (isImage ? response.blob() : response.json());
      if (token === sentToken) return {ok: response.ok, status: response.status, body};
    } catch {
      // The answer broke off, or it is not one of the server's.
    }
    return {ok: false, status: 0, body: {}};
  } finally {
    clearTimeout(timer);
  }
}

// Answers the user, or shows on the login card why there is none.
async function signIn(path, credentials) {
  byId('login-error').textContent = '';
  const answer = await whileDisabled(byId('login-button'), () => request('POST', path, credentials));
  if (!answer.ok) {
    byId('login-error').textContent = answer.body.error || 'Giriş yapılamadı';
    return null;
  }
  token = answer.body.token;
  return answer.body.user;
}

// Shows the user's panel, or the login card for null.
function showUser(user) {
  byId('user-name').textContent = user ? `${user.display_name} — ${user.role_label}` : '';
  byId('user-bar').hidden = !user;
  byId('panel').hidden = !user;
  byId('login').hidden = Boolean(user);
}

const turkishLower = (text) => text.toLocaleLowerCase('tr-TR');
const fullName = (pupil) => `${pupil.first_name} ${pupil.last_name}`;
const numberAndClass = (pupil) => `${pupil.school_no || '-'} • ${pupil.class || 'Sınıf yok'}`;

// The searchable list of pupils. `detailsOf` words the text below a name; `actionsOf` makes a line's buttons.
class PupilList {
  constructor(detailsOf, actionsOf = () => []) {
    this.detailsOf = detailsOf;
    this.actionsOf = actionsOf;
    this.entries = [];
    this.photoUrls = [];
    byId('search').addEventListener('input', () => this.filter());
  }

  async load() {
    const answer = await request('GET', '/api/students');
    if (!answer.ok) {
      byId('pupil-count').textContent = answer.body.error || 'Liste alınamadı';
      return;
    }
    this.entries = answer.body.students.map((pupil) => this.entryOf(pupil));
    this.filter();
    this.loadPhotos(this.entries);
  }

  clear() {
    this.photoUrls.splice(0).forEach((url) => URL.revokeObjectURL(url));
    this.entries = [];
    byId('search').value = '';
    byId('pupil-count').textContent = '';
    byId('pupils').replaceChildren();
  }

  entryOf(pupil) {
    const avatar = element('span', 'avatar');
    const text = element('div', 'line-text', element('strong', '', fullName(pupil)),
        element('p', 'muted', this.detailsOf(pupil)));
    const line = element('li', 'line', avatar, text, ...this.actionsOf(pupil));
    return {pupil, avatar, line, searchText: turkishLower(Object.values(pupil).join(' '))};
  }

  filter() {
    const wanted = turkishLower(byId('search').value);
    const shown = this.entries.filter((entry) => entry.searchText.includes(wanted));
    byId('pupil-count').textContent = `${shown.length} öğrenci`;
    byId('pupils').replaceChildren(...shown.map((entry) => entry.line));
  }

  // One after another, so that a school's worth of photos never holds up the page's other requests.
  async loadPhotos(entries) {
    for (const {pupil, avatar} of entries.filter((entry) => entry.pupil.photo_available)) {
      const answer = await request('GET', `/api/students/${pupil.id}/photo`);
      if (this.entries !== entries) return;
      if (!answer.ok) continue;
      const photo = Object.assign(new Image(), {alt: '', src: URL.createObjectURL(answer.body)});
      this.photoUrls.push(photo.src);
      photo.addEventListener('error', () => photo.remove());
      avatar.append(photo);
    }
  }
}
