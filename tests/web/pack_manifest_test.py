"""web/pack_manifest.py on a small pack: which files each scene's load waits for.

    python3 tests/web/pack_manifest_test.py
"""
import json
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), '..', '..', 'web'))
import pack_manifest  # noqa: E402

PACK = {
    'pack.json': {'fonts': {'literacy': 'fonts/f.ttf'}},
    'fonts/f.ttf': b'font',
    'scenes/Menu.json': {'objects': [
        {'name': 'Shown', 'components': [
            {'type': 'Image', 'fields': {'sprite': 'ui/back'}},
            {'type': 'ChangeScene', 'fields': {'sceneName': 'Quiz'}},
            {'type': 'Items', 'fields': {'pictures': ['pictures/cat', 'pictures/dog']}}]},
        {'name': 'Hidden', 'active': False, 'components': [
            {'type': 'Image', 'fields': {'sprite': 'ui/close'}}]},
    ]},
    'scenes/Quiz.json': {'objects': [
        {'name': 'Host', 'components': [{'type': 'Host', 'fields': {'story': 'Story1'}}]}]},
    'templates/Story1.json': {'objects': [
        {'name': 'Step', 'components': [{'type': 'Image', 'fields': {'sprite': 'characters/pip'}},
                                        {'type': 'Voice', 'fields': {'clip': 'lessons/unit1/lesson2/hello'}},
                                        {'type': 'Image', 'fields': {'sprite': 'lessons/unit1/lesson2/sun'}}]}]},
    # One entry a lesson: its pictures come with the lesson.
    'data/Words.json': {'type': 'Words', 'fields': {'lessons': [
        {'id': 1, 'clips': ['lessons/unit1/lesson2/hello'], 'sprites': ['pictures/dog']},
        {'id': 2, 'clips': [], 'sprites': ['pictures/cat']}]}},
    'ui/back.png': b'\x89PNG back',
    'ui/close.png': b'\x89PNG close',
    'pictures/cat.png': b'\x89PNG cat',
    'pictures/dog.png': b'\x89PNG dog',
    'pictures/cat_says.opus': b'OggS made-up name',
    'characters/pip.png': b'\x89PNG pip',
    'lessons/unit1/lesson2/hello.opus': b'OggS hello',
    'lessons/unit1/lesson2/sun.png': b'\x89PNG sun',
    'lessons/unit1/lesson2/moon.png': b'\x89PNG moon',
    'unused/thing.png': b'\x89PNG thing',
}


class PackManifestTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.dir = tempfile.TemporaryDirectory()
        source = os.path.join(cls.dir.name, 'pack')
        target = os.path.join(cls.dir.name, 'site')
        for path, content in PACK.items():
            full = os.path.join(source, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, 'wb') as f:
                f.write(content if isinstance(content, bytes) else json.dumps(content).encode())
        os.makedirs(os.path.join(target, 'old'))
        with open(os.path.join(target, 'old', 'gone.png'), 'wb') as f:
            f.write(b'left by an older pack')
        sys.argv = ['pack_manifest.py', source, target]
        pack_manifest.main()
        cls.target = target
        with open(os.path.join(target, 'manifest.json'), encoding='utf-8') as f:
            cls.manifest = json.load(f)

    @classmethod
    def tearDownClass(cls):
        cls.dir.cleanup()

    def paths(self, indexes):
        return sorted(self.manifest['files'][i]['path'] for i in indexes)

    def test_files_have_sizes_hashes_and_picture_starts(self):
        files = {f['path']: f for f in self.manifest['files']}
        self.assertEqual(sorted(files), sorted(PACK))
        self.assertEqual(files['ui/back.png']['size'], len(PACK['ui/back.png']))
        self.assertRegex(files['ui/back.png']['hash'], r'^[0-9a-f]{16}$')
        self.assertNotEqual(files['ui/back.png']['hash'], files['ui/close.png']['hash'])
        self.assertIn('start', files['ui/back.png'])
        self.assertNotIn('start', files['fonts/f.ttf'])

    def test_base_is_every_listed_json_and_what_pack_json_names(self):
        self.assertEqual(self.paths(self.manifest['base']),
                         ['data/Words.json', 'fonts/f.ttf', 'pack.json', 'scenes/Menu.json',
                          'scenes/Quiz.json', 'templates/Story1.json'])

    def test_a_scene_has_what_it_names_but_not_other_scenes_or_lesson_pictures(self):
        scenes = self.manifest['scenes']
        # A clip whose name a behaviour makes up goes with the scene using its folder.
        self.assertEqual(self.paths(scenes['Menu']),
                         ['pictures/cat.png', 'pictures/cat_says.opus', 'pictures/dog.png',
                          'ui/back.png', 'ui/close.png'])
        # Through the template; the lesson's clip is read as the scene is built, its
        # picture comes with the lesson.
        self.assertEqual(self.paths(scenes['Quiz']),
                         ['characters/pip.png', 'lessons/unit1/lesson2/hello.opus'])

    def test_first_pictures_are_own_fields_not_list_entries(self):
        self.assertEqual(self.paths(self.manifest['first']['Menu']), ['ui/back.png', 'ui/close.png'])

    def test_lessons_and_templates(self):
        self.assertEqual(self.paths(self.manifest['lessons']['1/2']),
                         ['lessons/unit1/lesson2/hello.opus', 'lessons/unit1/lesson2/moon.png',
                          'lessons/unit1/lesson2/sun.png', 'pictures/dog.png'])
        self.assertEqual(self.paths(self.manifest['templates']['Story1']),
                         ['characters/pip.png', 'lessons/unit1/lesson2/sun.png'])

    def test_the_site_holds_the_pack_and_nothing_an_older_one_left(self):
        self.assertTrue(os.path.isfile(os.path.join(self.target, 'unused', 'thing.png')))
        self.assertFalse(os.path.exists(os.path.join(self.target, 'old', 'gone.png')))


if __name__ == '__main__':
    unittest.main()
