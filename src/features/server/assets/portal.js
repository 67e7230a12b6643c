// The portal page: the pupil list for management accounts. Its token lives in memory only.

const pupils = new PupilList(
    (pupil) => `${numberAndClass(pupil)} • Veli: ${pupil.guardian_name || '-'} ${pupil.guardian_phone || ''}`);

byId('login').addEventListener('submit', async (event) => {
  event.preventDefault();
  const user = await signIn('/api/login', {username: byId('username').value, password: byId('password').value});
  if (!user) return;
  byId('password').value = '';
  showUser(user);
  await pupils.load();
});

byId('logout').addEventListener('click', async () => {
  const answer = await request('POST', '/api/logout');
  if (answer.status === 0) return;
  token = null;
  pupils.clear();
  showUser(null);
});
