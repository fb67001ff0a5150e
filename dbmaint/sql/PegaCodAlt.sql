-- 1 when today's change log holds the deletion of the item refmsg of the record ref.
CREATE FUNCTION PegaCodAlt(p_ref text, p_refmsg text) RETURNS smallint
LANGUAGE sql STABLE
RETURN CASE WHEN EXISTS (SELECT 1 FROM cadalt a JOIN cadaltdad d ON d.codalt = a.codigo
                          WHERE a.data = date_trunc('day', localtimestamp(3))
                            AND a.ref = p_ref::citext AND d.refmsg = p_refmsg::citext
                            AND d.msg = 'ITEM EXCLUIDO')
            THEN 1 ELSE 0 END;
